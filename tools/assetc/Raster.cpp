#include "Raster.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace tools {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct GObjectDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes the pixel size librsvg can work out, and falls back to the viewBox, one unit per pixel,
// when it cannot, as with percentage sizes. A zero or negative side counts as no size.
bool documentSize(RsvgHandle* handle, double& w, double& h) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
        return w > 0 && h > 0;
    gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (!hasBox)
        return false;
    w = box.width;
    h = box.height;
    return w > 0 && h > 0;
}

}  // namespace

bool rasterize(const std::string& path, double scale, Image& out, std::string& error) {
    if (endsWith(path, ".png")) {
        if (scale != 1.0) {
            error = "a PNG source cannot be scaled; draw it as SVG";
            return false;
        }
        return readPng(path, out, error);
    }
    GError* gerr = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(rsvg_handle_new_from_file(path.c_str(), &gerr));
    if (!handle) {
        error = std::string("not a readable SVG: ") + (gerr ? gerr->message : "unknown error");
        if (gerr)
            g_error_free(gerr);
        return false;
    }
    double dw = 0, dh = 0;
    if (!documentSize(handle.get(), dw, dh)) {
        error = "the SVG has no size: give it width, height and a viewBox";
        return false;
    }
    // The small subtraction absorbs floating-point noise before rounding up: 100 * 1.1 gives
    // 110.00000000000001, which would otherwise become 111 pixels instead of 110.
    const int w = static_cast<int>(std::ceil(dw * scale - 1e-6));
    const int h = static_cast<int>(std::ceil(dh * scale - 1e-6));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
        return false;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    // The viewport keeps the unrounded size, so the drawing is not stretched to whole pixels: a
    // 10.5 wide picture covers half of its 11th column.
    const RsvgRectangle viewport{0, 0, dw * scale, dh * scale};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerr)) {
        error = std::string("the SVG cannot be drawn: ") + (gerr ? gerr->message : "unknown error");
        if (gerr)
            g_error_free(gerr);
        return false;
    }
    // Pending drawing must reach the pixel memory before it is read directly below.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied native-endian ARGB; pictures here are straight RGBA.
    Image img(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            uint8_t* o = img.at(x, y);
            o[3] = static_cast<uint8_t>(a);
            // A fully transparent pixel has no colour to recover, and the divisions below need a
            // non-zero alpha.
            if (a == 0) {
                o[0] = o[1] = o[2] = 0;
                continue;
            }
            const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Undoes the premultiplication, with a / 2 added to round to nearest: r = 64 at a =
            // 128 gives (16320 + 64) / 128 = 128.
            o[0] = static_cast<uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
            o[1] = static_cast<uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
            o[2] = static_cast<uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
        }
    }
    out = std::move(img);
    return true;
}

void addFontsFrom(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".ttf" || ext == ".otf")
            FcConfigAppFontAddFile(FcConfigGetCurrent(),
                                   reinterpret_cast<const FcChar8*>(entry.path().c_str()));
    }
}

}  // namespace tools
