/*
 * Shows the text of a record field as a list of attendee objects and writes changes back when the
 * view dies. Load has the attendee library parse the text, then keeps the objects for the host
 * beside the plain values they started from. The destructor compares the two and, on a difference,
 * builds a new library list and stores its text in the field. The library's entry points are
 * looked up once and shared by all views.
 */
#include "records/attendees/attendees_view.h"

#include <string>
#include <utility>

#include "platform/memory.h"
#include "platform/return_if.h"
#include "records/imported_library.h"
#include "records/view_items.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

// Members are initialized in the order of their declaration, so `library` has to stand before the
// pointers that are looked up in it.
struct EntryPoints {
  ImportedLibrary library{kAttendeeLibrary};
  CreateAttendeeListFunction* create_list = library.Find<CreateAttendeeListFunction>({"createAttendeeList"});
  CreateAttendeeFunction* create_attendee = library.Find<CreateAttendeeFunction>({"createAttendee"});
};

const EntryPoints& Library() {
  static const EntryPoints entry_points;
  return entry_points;
}

// Null when the library is missing or has no memory.
template <typename Object>
Owned<Object> Create(Object*(ZRBOND_STDCALL* create)()) {
  return Owned<Object>(create ? create() : nullptr);
}

// Attendees that the library does not hand over with kOk are passed over: with a count of 3 and
// the second refused, two values result and the third attendee gets index 1. On failure `values`
// may already hold some, which is why Load passes a local vector.
[[nodiscard]] Result ParseAttendees(const std::u16string& text, std::vector<AttendeeValue>* values) {
  const Owned<IAttendeeList> list = Create(Library().create_list);
  if (!list) return SE_E_OBJECT_CREATE_FAILED;
  int32_t count = 0;
  if (Failed(list->Parse(text.c_str())) || Failed(list->GetCount(&count))) return SE_E_NULL_POINTER;
  for (int32_t i = 0; i < count; ++i) {
    const Owned<IAttendee> attendee = Create(Library().create_attendee);
    if (!attendee) return SE_E_OBJECT_CREATE_FAILED;
    if (list->GetAttendee(i, attendee.get()) == kOk) values->push_back(FromAttendee(*attendee));
  }
  return kOk;
}

[[nodiscard]] Result AppendAttendee(IAttendeeList& list, const AttendeeValue& value) {
  Owned<IAttendee> attendee;
  RETURN_IF_FAILED(list.NewAttendee(Out(attendee)));
  if (!attendee) return SE_E_OBJECT_CREATE_FAILED;
  // Filled before it is appended, so that an attendee refused half-way does not end up in the
  // list.
  RETURN_IF_FAILED(ToAttendee(value, *attendee));
  return list.Append(attendee.get());
}

[[nodiscard]] Result ReadListText(IAttendeeList& list, std::u16string* text) {
  int32_t length = 0;
  RETURN_IF_FAILED(list.GetTextLength(&length));
  // Tested before the cast, which would turn a negative length into a huge size.
  if (length < 0) return E_UNEXPECTED;
  // GetText is not told the size of the buffer, so it must fit the length reported just before.
  // For a length of 12 there are 13 zeroed units, and the text ends properly even if no terminator
  // is written.
  const platform::BasicStringPtr buffer(
      platform::AllocateBasicString(std::u16string(static_cast<size_t>(length) + 1, u'\0')));
  if (!buffer) return SE_E_OUT_OF_MEMORY;
  RETURN_IF_FAILED(list.GetText(buffer.get()));
  *text = buffer.get();
  return kOk;
}

[[nodiscard]] Result FormatAttendees(const std::vector<AttendeeValue>& values, std::u16string* text) {
  const Owned<IAttendeeList> list = Create(Library().create_list);
  if (!list) return SE_E_OBJECT_CREATE_FAILED;
  for (const AttendeeValue& value : values) RETURN_IF_FAILED(AppendAttendee(*list, value));
  return ReadListText(*list, text);
}

}  // namespace

CAttendeesImpl::~CAttendeesImpl() {
  // The members are still alive in the destructor's body, so the attendees and the field can be
  // used here.
  IgnoreFailure(Guarded([&] { return WriteBack(); }), "a destructor has nobody to tell");
}

Result CAttendeesImpl::Load() {
  if (!field_->text()) return SE_E_NULL_POINTER;
  std::vector<AttendeeValue> values;
  RETURN_IF_FAILED(ParseAttendees(*field_->text(), &values));
  std::vector<RefPtr<CAttendeeInfoImpl>> attendees;
  attendees.reserve(values.size());
  for (const AttendeeValue& value : values) attendees.push_back(MakeRef<CAttendeeInfoImpl>(value));
  // Both at once, so that a load that fails half-way does not look like a change.
  attendees_ = std::move(attendees);
  loaded_ = std::move(values);
  return kOk;
}

Result CAttendeesImpl::GetCount(int32_t* count) { return ValueOut(attendees_.size(), count); }

Result CAttendeesImpl::AddNew(int32_t* index, IAttendeeInfo** attendee) {
  return NewItemOut(attendees_, index, attendee);
}

Result CAttendeesImpl::GetItem(int32_t index, IAttendeeInfo** attendee) { return ItemOut(attendees_, index, attendee); }

// A difference in one attendee rebuilds the whole text, and attendees that Load passed over are
// then gone from it. After a failed Load both lists are empty, so nothing is written.
Result CAttendeesImpl::WriteBack() {
  const std::vector<AttendeeValue> values = ValuesOf(attendees_);
  if (values == loaded_) return kOk;
  std::u16string text;
  RETURN_IF_FAILED(FormatAttendees(values, &text));
  return field_->StoreText(std::move(text));
}

}  // namespace zrbond
