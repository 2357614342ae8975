/*
 * Looks for one picture inside another, where either may be a built-in template named by its
 * resource number. The searches end in FindBitmap, which takes the picture searched first and the
 * one sought second. Rectangle searches grab the area into a buffer reused by the calling thread;
 * the keyed search first reduces both pictures to two colours.
 */
#include "vision/grab_buffer.h"
#include "vision/imaging.h"
#include "vision/keyed_template.h"

namespace zibbo {

Image& GrabBuffer() {
    thread_local Image buffer;
    return buffer;
}

bool FindBitmapInResource(int resourceId, const Image& bitmap, Point& out, int tolerance) {
    return FindBitmap(LoadTemplateBitmap(resourceId), bitmap, out, tolerance);
}

bool FindResourceInBitmap(const Image& bitmap, int resourceId, Point& out, int tolerance) {
    return FindBitmap(bitmap, LoadTemplateBitmap(resourceId), out, tolerance);
}

bool FindTemplateInRect(const Image& snapshot, WindowId window, const Image& templ, Point& out,
                        Rect rect, int tolerance) {
    // The grab overwrites this thread's shared buffer, so `templ` must not be that buffer.
    Image& grab = GrabBuffer();
    GrabRect(snapshot, window, rect, grab);
    if (!FindBitmap(grab, templ, out, tolerance)) {
        return false;
    }
    // The match is relative to the grab: (7, 3) in a rectangle starting at (100, 40) becomes (107,
    // 43).
    out.x += rect.left;
    out.y += rect.top;
    return true;
}

bool FindResourceInRect(const Image& snapshot, WindowId window, int resourceId, Point& out,
                        Rect rect, int tolerance) {
    return FindTemplateInRect(snapshot, window, LoadTemplateBitmap(resourceId), out, rect,
                              tolerance);
}

bool FindResourceKeyed(int resourceId, const Image& bitmap, Point& out, Colour keyColour,
                       int tolerance) {
    const Colour white = 0xFFFFFF;
    // The second colour must differ from the key, so a white key is paired with black.
    const Colour other = (keyColour & 0xFFFFFF) == white ? 0 : white;
    // Both kept per thread: the board reader calls this eleven times per card.
    thread_local Image filteredBitmap;
    thread_local Image scratch;
    // Without a key pixel the reduced picture would be one flat colour and could match any flat
    // area.
    if (!KeyColorFilter(bitmap, keyColour, other, filteredBitmap, tolerance)) {
        return false;
    }
    const Image* filteredResource = nullptr;
    if (!KeyedTemplate(resourceId, keyColour, other, tolerance, filteredResource, scratch)) {
        return false;
    }
    // The filter has already applied the tolerance: what is left must match exactly.
    return FindBitmap(*filteredResource, filteredBitmap, out);
}

}  // namespace zibbo
