#pragma once

#include <QValidator>

namespace zibbo {

/// Keeps an edit box's text on one line: carriage returns and line feeds that arrive by pasting
/// or by setText are dropped, and the cursor stays where the user put it.
class SingleLineValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace zibbo
