// Decoding arbitrary bytes a caller sends to the running copy. Besides the
// sanitizers, checks that only whole, well-formed requests are taken, and
// that what is taken is exactly what a second start would have sent.
#include "fuzzcheck.h"
#include "text/requestmessage.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<RemoteRequest> request = RequestMessage::decode(bytes);
    if (!request)
        return 0;
    FUZZ_CHECK(bytes.size() <= RequestMessage::kMaxBytes);
    FUZZ_CHECK(request->command != RemoteCommand::None);
    FUZZ_CHECK(request->startupId.isEmpty() || RequestMessage::isUsableStartupId(request->startupId));
    // A request taken is one a second start sends, to the byte.
    FUZZ_CHECK(RequestMessage::encode(*request) == bytes);
    return 0;
}
