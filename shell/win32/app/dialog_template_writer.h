#pragma once

// A dialog template in memory (DLGTEMPLATE and its DLGITEMTEMPLATEs), built word by word from
// rectangles in dialog units, for DialogBoxIndirectParamW: Windows then maps the units with the
// dialog's own font as it does for a dialog resource.

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/win32/utf16.h"
#include "settings/dialog_template.h"

namespace zibbo::win32 {

// The predefined window classes of a dialog template, by their ordinals.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;

class TemplateWriter {
  public:
    /// The dialog itself, first: its style, the number of items that follow, its size, its
    /// title and the 8-point "MS Shell Dlg" face the units are measured in.
    void Dialog(DWORD style, std::size_t items, const DialogRect& size, std::string_view title) {
        DoubleWord(style | DS_SETFONT);
        DoubleWord(0);
        Word(static_cast<WORD>(items));
        Word(static_cast<WORD>(size.x));
        Word(static_cast<WORD>(size.y));
        Word(static_cast<WORD>(size.width));
        Word(static_cast<WORD>(size.height));
        Word(0);  // no menu
        Word(0);  // the standard dialog class
        Text(title);
        Word(8);
        Text("MS Shell Dlg");
    }
    /// A control of a predefined class (`classOrdinal`) or of the registered class `className`.
    /// A `resource` other than 0 stands for the text: an icon of the executable's resources.
    void Item(DWORD style, const DialogRect& r, int id, WORD classOrdinal, const wchar_t* className,
              std::string_view text, int resource = 0) {
        AlignToDoubleWord();
        DoubleWord(style | WS_CHILD | WS_VISIBLE);
        DoubleWord(0);
        Word(static_cast<WORD>(r.x));
        Word(static_cast<WORD>(r.y));
        Word(static_cast<WORD>(r.width));
        Word(static_cast<WORD>(r.height));
        Word(static_cast<WORD>(id));
        if (className != nullptr) {
            for (const wchar_t* c = className; *c != 0; ++c) {
                Word(static_cast<WORD>(*c));
            }
            Word(0);
        } else {
            Word(0xFFFF);
            Word(classOrdinal);
        }
        if (resource != 0) {
            Word(0xFFFF);
            Word(static_cast<WORD>(resource));
        } else {
            Text(text);
        }
        Word(0);  // no creation data
    }
    /// The finished template; DialogBoxIndirectParamW takes its data() as a DLGTEMPLATE.
    std::vector<WORD> Take() { return std::move(words_); }

  private:
    void Word(WORD w) { words_.push_back(w); }
    void DoubleWord(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(std::string_view utf8) {
        for (wchar_t c : Utf8ToWide(utf8)) {
            Word(static_cast<WORD>(c));
        }
        Word(0);
    }
    /// Items start on a four-byte boundary.
    void AlignToDoubleWord() {
        if (words_.size() % 2 != 0) {
            Word(0);
        }
    }

    std::vector<WORD> words_;
};

}  // namespace zibbo::win32
