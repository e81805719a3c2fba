#pragma once

#include <thread>

// Has the toolkit list the installed fonts on a thread of its own while the
// start-up does what needs no font, so that the first note's layout finds
// the list made. Its first font costs a start more than anything else: the
// desktop's font configuration is read (every file of the fontconfig
// set-up) and every installed font is registered; meanwhile the start-up
// window is built, the notes folder is locked and read.
//
// Nothing changes in what is shown: the list is the toolkit's own, made by
// its own call, once. It is made under the toolkit's font lock, which the
// first font asked for on the interface's thread waits for; had that come
// first, the list would be there already and this thread would find it.
class FontWarmUp {
public:
    // Begins the list. The application must exist.
    FontWarmUp();
    // Waits for the list: the thread must end while the application exists.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Returns once the list is made and the thread has ended, giving back
    // its stack.
    void wait();

private:
    std::thread m_thread;
};
