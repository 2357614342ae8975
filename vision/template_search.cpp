#include "vision/grab_buffer.h"
#include "vision/imaging.h"

namespace zibbo {

Image& GrabBuffer() {
    thread_local Image buffer;
    return buffer;
}

bool FindBitmapInResource(int resourceId, const Image& bitmap, Point& out) {
    return FindBitmap(LoadTemplateBitmap(resourceId), bitmap, out);
}

bool FindResourceInBitmap(const Image& bitmap, int resourceId, Point& out) {
    return FindBitmap(bitmap, LoadTemplateBitmap(resourceId), out);
}

bool FindTemplateInRect(WindowId window, const Image& templ, Point& out, Rect rect) {
    Image& grab = GrabBuffer();
    GrabRect(window, rect, grab);
    if (!FindBitmap(grab, templ, out)) {
        return false;
    }
    out.x += rect.left;
    out.y += rect.top;
    return true;
}

bool FindResourceInRect(WindowId window, int resourceId, Point& out, Rect rect) {
    return FindTemplateInRect(window, LoadTemplateBitmap(resourceId), out, rect);
}

bool FindResourceKeyed(int resourceId, const Image& bitmap, Point& out, Colour keyColour,
                       int tolerance) {
    const Colour white = 0xFFFFFF;
    const Colour other = (keyColour & 0xFFFFFF) == white ? 0 : white;
    Image filteredBitmap;
    if (!KeyColorFilter(bitmap, keyColour, other, filteredBitmap, tolerance)) {
        return false;
    }
    Image filteredResource;
    if (!KeyColorFilter(LoadTemplateBitmap(resourceId), keyColour, other, filteredResource,
                        tolerance)) {
        return false;
    }
    return FindBitmap(filteredResource, filteredBitmap, out);
}

}  // namespace zibbo
