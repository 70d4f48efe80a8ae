// The attachments of a record, and formatted text. A field describes them; their content is read in parts from the
// connector, or from the summary of a past run.
//
// A null pointer gives SE_E_NULL_POINTER. A text's `length` comes in as the buffer's capacity in characters and goes
// out as the length that the text needs with its terminator; SE_E_BUFFER_TOO_SMALL when it does not fit.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/dates.h"

namespace zrbond {

// One attachment's description: a set of tags, whose names are case-sensitive.
class IAttachment {
 public:
  [[nodiscard]] virtual Result GetTagCount(uint32_t* count) = 0;
  // The tags in the order of their names. SE_E_OBJECT_CREATE_FAILED when there are none, else SE_E_INDEX_OUT_OF_RANGE
  // for a bad index. When both buffers are too small, only the name's length is set.
  [[nodiscard]] virtual Result GetTag(int32_t index, Char* name, uint32_t* name_length, Char* value,
                                      uint32_t* value_length) = 0;
  // SE_E_OBJECT_CREATE_FAILED when there are no tags at all, else SE_E_NO_ATTACHMENT_DATA without that one.
  [[nodiscard]] virtual Result GetTagValue(const Char* name, Char* buffer, uint32_t* length) = 0;
  // Adds the tag or replaces its value.
  [[nodiscard]] virtual Result SetTagValue(const Char* name, const Char* value) = 0;

  // The tag "Content-ID", by which the content is found.
  [[nodiscard]] virtual Result GetContentID(Char* buffer, uint32_t* length) = 0;
  [[nodiscard]] virtual Result SetContentID(const Char* value) = 0;
  // The tag "Content-Description".
  [[nodiscard]] virtual Result GetContentDescription(Char* buffer, uint32_t* length) = 0;
  [[nodiscard]] virtual Result SetContentDescription(const Char* value) = 0;
  // The tag "X-VQ-Content-Size", in bytes; SE_E_NO_ATTACHMENT_DATA without it.
  [[nodiscard]] virtual Result GetContentSize(uint32_t* size) = 0;
  // The tag "X-VQ-Content-Date", in local time; SE_E_NO_ATTACHMENT_DATA without it. The caller releases the date.
  [[nodiscard]] virtual Result GetContentDate(IDateTime** date) = 0;
  // A null date changes nothing. SE_E_NULL_POINTER for one outside December 1901 to January 2038, which the tag cannot
  // hold.
  [[nodiscard]] virtual Result SetContentDate(IDateTime* date) = 0;
  // The tag "Content-Type".
  [[nodiscard]] virtual Result GetContentType(Char* buffer, uint32_t* length) = 0;
  [[nodiscard]] virtual Result SetContentType(const Char* value) = 0;

  // Gives up one reference.
  virtual void Release() = 0;

 protected:
  // The library's own, which a host does not call.
  [[nodiscard]] virtual Result GetSourceText(Char* buffer, uint32_t* length) = 0;
  ~IAttachment() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

// Reads the content of one attachment at a time. A host gets one from IAttachments, and implements one for
// IConnectorDataAccess::TransferAttachments; there its Open receives the attachment with a reference and releases it.
class IAttachmentData {
 public:
  // `attachment` must come from this library.
  [[nodiscard]] virtual Result Open(IAttachment* attachment) = 0;
  // `size` comes in as the buffer's size and goes out as the number of bytes delivered. SE_E_NO_ATTACHMENT_CONTENT is
  // NOT a failure here: the buffer was filled and more follows. 0 comes with the last part, which may be empty.
  [[nodiscard]] virtual Result Read(uint32_t* size, void* buffer) = 0;
  // Back to the content's first byte.
  [[nodiscard]] virtual Result Rewind() = 0;
  [[nodiscard]] virtual Result Close() = 0;
  // Destroys the object.
  virtual void Release() = 0;

 protected:
  ~IAttachmentData() = default;
};

// The view kFieldViewAttachments. It never writes its field: what a host adds or changes lives in the view only.
class IAttachments {
 public:
  // SE_E_OBJECT_CREATE_FAILED when there are no attachments.
  [[nodiscard]] virtual Result GetCount(uint32_t* count) = 0;
  // Appends an attachment without tags. The caller releases it.
  [[nodiscard]] virtual Result AddNew(int32_t* index, IAttachment** attachment) = 0;
  // The caller releases the attachment. SE_E_OBJECT_CREATE_FAILED when there are none, else SE_E_INDEX_OUT_OF_RANGE for
  // a bad index.
  [[nodiscard]] virtual Result GetItem(int32_t index, IAttachment** attachment) = 0;
  // Gives up one reference.
  virtual void Release() = 0;
  // A reader for the contents, which the caller releases. SE_E_ATTACHMENT_UNREACHABLE when the record came without
  // access to them. A connector gives access only while the callback that brought the record lasts.
  [[nodiscard]] virtual Result GetAttachmentData(IAttachmentData** data) = 0;
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;

 protected:
  ~IAttachments() = default;
};

// The view kFieldViewFormattedText, of a note or a mail's body. It never writes its field.
class IFormattedTextField {
 public:
  // The format, by the connector's numbering.
  [[nodiscard]] virtual Result GetTextKind(uint32_t* kind) = 0;
  // The text without its formatting. A field that holds no formatted value gives the empty text and a failure.
  [[nodiscard]] virtual Result GetPlainText(Char* buffer, int32_t* length) = 0;
  // Opens the formatted content and goes to its first byte.
  [[nodiscard]] virtual Result TransferAll() = 0;
  // Reads its next part as IAttachmentData::Read does. When the record came without access to the content, both succeed
  // and do nothing: `size` stays as it is.
  [[nodiscard]] virtual Result TransferItem(uint32_t* size, void* buffer) = 0;
  // Destroys the view.
  virtual void Release() = 0;

 protected:
  ~IFormattedTextField() = default;
};

}  // namespace zrbond
