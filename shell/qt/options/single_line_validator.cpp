/*
 * Filters line breaks out of the text during validation and accepts whatever is left.
 */
#include "shell/qt/options/single_line_validator.h"

namespace zibbo {

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    QString kept;
    kept.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (isBreak(input[i])) {
            // With "ab\r\ncd" and the cursor at 4, both breaks lie before it, so it ends at 2.
            if (i < pos) {
                --newPos;
            }
        } else {
            kept.append(input[i]);
        }
    }
    input = kept;
    pos = newPos;
    return Acceptable;
}

}  // namespace zibbo
