#include "render/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/FileUtils.h"
#include "base/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace reef {

namespace {

std::string lowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

void premultiply(std::vector<uint8_t>& pixels) {
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
  }
}

std::vector<uint8_t> unpremultiplied(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> straight(pixels);
  for (size_t i = 0; i + 3 < straight.size(); i += 4) {
    const unsigned a = straight[i + 3];
    if (a == 255 || a == 0) continue;
    for (int c = 0; c < 3; ++c) {
      straight[i + c] = static_cast<uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
  }
  return straight;
}

}  // namespace

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Image::Image(int width, int height, std::vector<uint8_t> premultipliedRgba)
    : width_(width), height_(height), pixels_(std::move(premultipliedRgba)) {
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * height_ * 4) {
    REEF_LOG_ERROR("Image: %zu bytes do not make a %dx%d RGBA picture", pixels_.size(), width, height);
    width_ = height_ = 0;
    pixels_.clear();
  }
}

bool Image::initWithFile(const std::string& filename) {
  const auto bytes = FileUtils::instance().readBytes(filename);
  if (!bytes) {
    REEF_LOG_ERROR("Image: cannot read \"%s\"", filename.c_str());
    return false;
  }
  return initWithEncodedData(bytes->data(), bytes->size(), filename);
}

bool Image::initWithEncodedData(const uint8_t* data, size_t size, const std::string& nameForErrors) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* decoded = size > 0 && size <= static_cast<size_t>(INT32_MAX)
                         ? stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4)
                         : nullptr;
  if (!decoded) {
    REEF_LOG_ERROR("Image: cannot decode \"%s\": %s", nameForErrors.c_str(),
                   size == 0 ? "empty file" : stbi_failure_reason());
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(decoded, decoded + static_cast<size_t>(width) * height * 4);
  stbi_image_free(decoded);
  premultiply(pixels_);
  return true;
}

Color4B Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B premultiplied) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = premultiplied.r;
  p[1] = premultiplied.g;
  p[2] = premultiplied.b;
  p[3] = premultiplied.a;
}

void Image::flipVertically() {
  const size_t stride = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> row(stride);
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = &pixels_[top * stride];
    uint8_t* b = &pixels_[bottom * stride];
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

bool Image::saveToFile(const std::string& path) const {
  if (empty()) {
    REEF_LOG_ERROR("Image: nothing to save to \"%s\"", path.c_str());
    return false;
  }
  const std::string extension = lowerExtension(path);
  int written = 0;
  if (extension == ".png") {
    const std::vector<uint8_t> straight = unpremultiplied(pixels_);
    written = stbi_write_png(path.c_str(), width_, height_, 4, straight.data(), width_ * 4);
  } else if (extension == ".jpg" || extension == ".jpeg") {
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0, j = 0; i < pixels_.size(); i += 4, j += 3) std::memcpy(&rgb[j], &pixels_[i], 3);
    written = stbi_write_jpg(path.c_str(), width_, height_, 3, rgb.data(), 92);
  } else {
    REEF_LOG_ERROR("Image: unknown picture format for \"%s\" (use .png or .jpg)", path.c_str());
    return false;
  }
  if (!written) {
    REEF_LOG_ERROR("Image: cannot write \"%s\"", path.c_str());
    return false;
  }
  return true;
}

}  // namespace reef
