#include "engine/web/WebImage.h"

// Downloaded pictures are decoded by the system's libpng and libjpeg-turbo, which the
// distribution keeps patched; stb_image stays for the pictures the game ships with.
#include <jpeglib.h>
#include <png.h>
#include <cstdio>  // before jpeglib.h, which uses FILE

#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

bool IsPng(const unsigned char* p, size_t n) {
    return n >= 8 && png_sig_cmp(p, 0, 8) == 0;
}
bool IsJpeg(const unsigned char* p, size_t n) {
    return n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

std::string TooLarge(int64_t w, int64_t h) {
    return "picture: " + std::to_string(w) + " x " + std::to_string(h) + " is larger than allowed";
}

bool DecodePng(const unsigned char* bytes, size_t size, WebImage& out, std::string& error,
               int64_t maxPixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        error = std::string("picture: damaged PNG (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // The header is read; nothing is allocated for the pixels until the size is known to fit.
    const int64_t w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || w * h > maxPixels) {
        error = TooLarge(w, h);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
    const png_int_32 stride = static_cast<png_int_32>(w * 4);
    // A negative stride makes libpng write the bottom row first, the order textures keep.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), -stride, nullptr)) {
        error = std::string("picture: damaged PNG (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels = std::move(pixels);
    return true;
}

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back
// to the decode call. Only plain C state lives between the setjmp and a longjmp.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings about damaged data go nowhere: the picture is decoded as far as it goes, or refused.
void JpegQuiet(j_common_ptr) {}

// A progressive JPEG may carry thousands of tiny scans, each a pass over the whole picture;
// no picture a service sends needs more than a few dozen.
constexpr int kMaxJpegScans = 100;

void JpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->is_decompressor && d->input_scan_number > kMaxJpegScans) {
        auto* e = reinterpret_cast<JpegError*>(cinfo->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(e->jump, 1);
    }
}

// Kept apart from everything with a destructor: a longjmp out of libjpeg lands here.
bool DecodeJpegInto(const unsigned char* bytes, size_t size, int64_t maxPixels, uint8_t** pixels, int* width,
                    int* height, char* why, size_t whySize) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&progress, 0, sizeof progress);
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = &JpegFail;
    err.base.output_message = &JpegQuiet;
    err.message[0] = '\0';
    progress.progress_monitor = &JpegProgress;
    uint8_t* volatile buffer = nullptr;
    if (setjmp(err.jump)) {
        std::snprintf(why, whySize, "picture: damaged JPEG (%s)", err.message);
        jpeg_destroy_decompress(&cinfo);
        std::free(buffer);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = 256L << 20;
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const int64_t w = cinfo.image_width, h = cinfo.image_height;
    if (w <= 0 || h <= 0 || w * h > maxPixels) {
        std::snprintf(why, whySize, "picture: %lld x %lld is larger than allowed", static_cast<long long>(w),
                      static_cast<long long>(h));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    buffer = static_cast<uint8_t*>(std::malloc(rowBytes * static_cast<size_t>(h)));
    if (!buffer) {
        std::snprintf(why, whySize, "picture: out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // Bottom row first, the order textures keep.
        JSAMPROW row = buffer + rowBytes * (static_cast<size_t>(h) - 1 - cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *pixels = buffer;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool DecodeJpeg(const unsigned char* bytes, size_t size, WebImage& out, std::string& error,
                int64_t maxPixels) {
    uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    char why[JMSG_LENGTH_MAX + 64] = {};
    if (!DecodeJpegInto(bytes, size, maxPixels, &pixels, &w, &h, why, sizeof why)) {
        error = why;
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::free(pixels);
    return true;
}

}  // namespace

bool WebImage::Decode(const void* data, size_t size, WebImage& out, std::string& error, int64_t maxPixels) {
    out = {};
    if (size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = "picture: no data";
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    bool ok = false;
    if (IsPng(bytes, size)) {
        ok = DecodePng(bytes, size, out, error, maxPixels);
    } else if (IsJpeg(bytes, size)) {
        ok = DecodeJpeg(bytes, size, out, error, maxPixels);
    } else {
        error = "picture: neither PNG nor JPEG";
    }
    if (!ok) out = {};
    return ok;
}

}  // namespace engine
