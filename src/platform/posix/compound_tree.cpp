#include "platform/posix/compound_tree.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gsf/gsf.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/compound_file.h"
#include "platform/return_if.h"
#include "platform/text.h"

namespace zrbond::platform::posix {
namespace {

template <typename T>
using GsfPtr = std::unique_ptr<T, ReleaseGsfObject>;

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

void StartLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Its types stay registered with GLib for good, so it must not be unloaded together with this module.
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&gsf_init), &info))
      dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    gsf_init();
  });
}

// libgsf passes over some damage with only a warning, and leaves the affected elements out. This notices such warnings
// for a scope, and keeps them off the host's error stream.
class DamageWatch {
 public:
  DamageWatch() {
    for (size_t i = 0; i < std::size(kDomains); ++i)
      handlers_[i] = g_log_set_handler(kDomains[i], kLevels, Note, nullptr);
    seen_ = false;
  }
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;
  ~DamageWatch() {
    for (size_t i = 0; i < std::size(kDomains); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
  }

  bool seen() const { return seen_; }

 private:
  static constexpr const char* kDomains[] = {"libgsf", "libgsf:msole"};
  static constexpr auto kLevels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);

  static void Note(const char* /*domain*/, GLogLevelFlags /*level*/, const char* /*message*/, void* /*data*/) {
    seen_ = true;
  }

  static inline thread_local bool seen_ = false;
  guint handlers_[std::size(kDomains)];
};

bool HasSignature(const File& file) {
  char start[kSignature.size()];
  return file.ReadAt(0, start, sizeof(start)) == kNoError && std::string_view(start, sizeof(start)) == kSignature;
}

// On a descriptor of its own, which libgsf closes with the last element that reads from it.
GsfPtr<GsfInput> OpenInput(const File& file) {
  File copy(fcntl(file.handle(), F_DUPFD_CLOEXEC, 0));
  FILE* const stream = copy.is_open() ? fdopen(copy.handle(), "rb") : nullptr;
  if (!stream) return nullptr;
  static_cast<void>(copy.Release());
  GsfPtr<GsfInput> input(gsf_input_stdio_new_FILE("compound file", stream, /*keep_open=*/FALSE));
  if (!input) std::fclose(stream);
  return input;
}

Result LoadChildren(CompoundElement& storage) {
  const DamageWatch damage;
  GsfInfile* const folder = GSF_INFILE(storage.source.get());
  decltype(storage.children) children;
  for (int i = 0, count = gsf_infile_num_children(folder); i < count; ++i) {
    GsfPtr<GsfInput> source(gsf_infile_child_by_index(folder, i));
    if (!source || damage.seen()) return kStorageCorrupt;
    const char* const name = gsf_infile_name_by_index(folder, i);
    auto child = std::make_shared<CompoundElement>(gsf_infile_num_children(GSF_INFILE(source.get())) >= 0);
    child->source = std::move(source);
    if (!children.emplace(Utf8ToUtf16(name ? name : ""), std::move(child)).second) return kStorageCorrupt;
  }
  storage.children = std::move(children);
  return kOk;
}

// Hands a stream's bytes to `take` in pieces: the size that a damaged file claims must not be allocated at once.
Result ForEachChunk(const CompoundElement& stream, const std::function<bool(ByteSpan)>& take) {
  uint8_t chunk[16 * 1024];
  for (uint64_t position = 0; position < stream.Size(); position += sizeof(chunk)) {
    const size_t size = std::min<uint64_t>(sizeof(chunk), stream.Size() - position);
    RETURN_IF_FAILED(stream.Read(position, chunk, size));
    if (!take({chunk, size})) return kStorageWriteFault;
  }
  return kOk;
}

Result LoadContent(CompoundElement& stream) {
  ByteWriter content;
  RETURN_IF_FAILED(ForEachChunk(stream, [&](ByteSpan chunk) {
    content.WriteBytes(chunk);
    return true;
  }));
  stream.content = content.Take();
  return kOk;
}

Result WriteAndClose(CompoundElement& element, GsfOutput* output);

Result WriteChildren(CompoundElement& storage, GsfOutput* output) {
  RETURN_IF_FAILED(storage.Load());
  for (const auto& [name, child] : storage.children) {
    const GsfPtr<GsfOutput> child_output(
        gsf_outfile_new_child(GSF_OUTFILE(output), Utf16ToUtf8(name).c_str(), child->is_storage));
    if (!child_output) return kStorageWriteFault;
    RETURN_IF_FAILED(WriteAndClose(*child, child_output.get()));
  }
  return kOk;
}

// libgsf wants every output closed, also after a failure.
Result WriteAndClose(CompoundElement& element, GsfOutput* output) {
  const auto write_chunk = [&](ByteSpan chunk) { return gsf_output_write(output, chunk.size(), chunk.data()); };
  const Result result = element.is_storage ? WriteChildren(element, output) : ForEachChunk(element, write_chunk);
  const bool closed = gsf_output_close(output);
  RETURN_IF_FAILED(result);
  return closed ? kOk : kStorageWriteFault;
}

}  // namespace

void ReleaseGsfObject::operator()(void* object) const { g_object_unref(object); }

bool ElementOrder::operator()(const std::u16string& a, const std::u16string& b) const {
  return a.size() != b.size() ? a.size() < b.size() : UpperCase(a) < UpperCase(b);
}

Result CompoundElement::Load() {
  if (!source) return kOk;
  RETURN_IF_FAILED(is_storage ? LoadChildren(*this) : LoadContent(*this));
  source.reset();
  return kOk;
}

uint64_t CompoundElement::Size() const {
  return source && !is_storage ? static_cast<uint64_t>(gsf_input_size(source.get())) : content.size();
}

Result CompoundElement::Read(uint64_t position, void* buffer, size_t size) const {
  if (size == 0) return kOk;
  if (!source) {
    std::memcpy(buffer, &content[position], size);
    return kOk;
  }
  const DamageWatch damage;
  const bool seek_failed = gsf_input_seek(source.get(), static_cast<gsf_off_t>(position), G_SEEK_SET);
  return seek_failed || !gsf_input_read(source.get(), size, static_cast<guint8*>(buffer)) ? kStorageReadFault : kOk;
}

void CompoundElement::Revert() {
  is_reverted = true;
  source.reset();
  for (const auto& [name, child] : children) child->Revert();
  children.clear();
}

Result ReadCompoundTree(const File& file, std::shared_ptr<CompoundElement>* root) {
  if (!HasSignature(file)) return kStorageAlreadyExists;
  StartLibrary();
  const GsfPtr<GsfInput> input = OpenInput(file);
  if (!input) return kStorageTooManyOpenFiles;

  auto storage = std::make_shared<CompoundElement>(true);
  {
    const DamageWatch damage;
    storage->source.reset(GSF_INPUT(gsf_infile_msole_new(input.get(), nullptr)));
    if (!storage->source || damage.seen()) return kStorageCorrupt;
  }
  RETURN_IF_FAILED(storage->Load());
  *root = std::move(storage);
  return kOk;
}

Result WriteCompoundTree(CompoundElement& root, const std::function<Result(ByteSpan)>& store) {
  StartLibrary();
  // Through memory, because libgsf does not pass on every failure of its output.
  const GsfPtr<GsfOutput> memory(gsf_output_memory_new());
  const GsfPtr<GsfOutput> file(GSF_OUTPUT(gsf_outfile_msole_new(memory.get())));
  if (!file) return kStorageOutOfMemory;
  RETURN_IF_FAILED(WriteAndClose(root, file.get()));
  return store({gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get())),
                static_cast<size_t>(gsf_output_size(memory.get()))});
}

}  // namespace zrbond::platform::posix
