#pragma once

#include <QString>

class QLockFile;

// The lock that keeps a second copy of the program from running on the same
// folder of notes. Its file names the process and the machine that holds it.
namespace FolderLock {

enum class Outcome {
    Taken,      // this copy holds it now
    HeldHere,   // a copy running on this machine holds it
    Unusable,   // the folder will not hold a lock (read-only, say)
};

// The lock file's name in the program's folder: hidden, after the
// executable's base name.
QString fileName(const QString &baseName);

// Takes the lock. A lock left by a copy that died is stale and taken over.
// So is a lock written on another machine: a folder kept in step on two
// machines by a synchronising tool brings it here, and a copy running there
// keeps no copy from running here.
Outcome take(QLockFile &lock);

} // namespace FolderLock
