#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {

InputFile::InputFile(const std::string& name)
    : name_(name == "-" ? "standard input" : name),
      descriptor_(name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (descriptor_ < 0) throw IoError(name_ + ": " + std::strerror(errno));
}

InputFile::InputFile(InputFile&& other) noexcept
    : name_(std::move(other.name_)), descriptor_(other.descriptor_) {
  other.descriptor_ = -1;
}

InputFile::~InputFile() {
  if (descriptor_ > STDERR_FILENO) close(descriptor_);
}

std::size_t InputFile::Read(std::span<std::uint8_t> buffer) {
  while (true) {
    const ssize_t count = read(descriptor_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw IoError(name_ + ": " + std::strerror(errno));
  }
}

bool InputFile::IsRegularFile() const {
  struct stat status {};
  return fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<InputFile> OpenInputs(const std::vector<std::string>& names) {
  std::vector<InputFile> inputs;
  if (names.empty()) inputs.emplace_back("-");
  for (const auto& name : names) inputs.emplace_back(name);
  return inputs;
}

void WriteToStandardOutput(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw IoError(std::string("write error: ") + std::strerror(errno));
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
}

void BufferedOutput::Write(std::span<const std::uint8_t> bytes) {
  // What would fill half the buffer anyway goes out as it is, without a copy, after what the
  // buffer holds.
  const bool direct = bytes.size() >= buffer_.capacity() / 2;
  if (direct || buffer_.size() + bytes.size() > buffer_.capacity()) Flush();
  if (direct) {
    WriteToStandardOutput(bytes);
    return;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void BufferedOutput::Flush() {
  WriteToStandardOutput(buffer_);
  buffer_.clear();
}

}  // namespace cli
