/*
 * Feeds a scan's ECHO reader with the input cut into socket reads and stops at the first answer.
 * Without one, finish stands for the end of the connection and may still give an answer from the
 * text left over. Whichever way it came, the answer must agree with its own text.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "target/echo_line_reader.h"
#include "target/message_framing.h"

#include <optional>

namespace tarvex::fuzz
{

void echoLines(QByteArrayView input)
{
    int reports = 0;
    target::EchoLineReader reader([&reports](const QString&) { ++reports; });
    std::optional<target::EchoLineReader::Reply> answer;
    qsizetype from = 0;
    while (!answer && from <= input.size()) {
        qsizetype to = input.indexOf(kPieceSeparator, from);
        if (to < 0) {
            to = input.size();
        }
        answer = reader.append(input.sliced(from, to - from).toByteArray());
        if (!answer) {
            promise(reader.pendingSize() <= target::kUnendedTextLimit,
                "the reader keeps more unended text than its limit after a read");
        }
        // Steps over the separator. Without one, a 3-byte input is a single read and from becomes
        // 4, which ends the loop; an empty input still makes one empty read.
        from = to + 1;
    }
    if (!answer) {
        answer = reader.finish();
        promise(reader.pendingSize() == 0, "text is kept after the last line was read");
    }
    if (answer) {
        promise(answer->reply.is_object(), "an answer that is not a JSON object");
        promise(!answer->text.isEmpty() && answer->text == answer->text.trimmed(),
            "an answer's text is blank or not trimmed");
        promise(parseJson(answer->text) == answer->reply, "an answer is not what its text reads as");
    }
}

} // namespace tarvex::fuzz
