// The blocks that an engine session shares with the translator ("zrx32.dll").
//
// Members named `private_N` belong to the translator, N being their offset on 32-bit Windows; the library never looks
// at them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/abi.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "zrbond/base.h"

namespace zrbond {

class CConfirmationDataImpl;
class CConflictResolutionDataImpl;
class IAttachmentData;
class IFieldValueMatch;
class IRecordList;
class ISyncCallback;
class ISyncSummaryAttachmentsManager;
class IVqAttachXfer;
struct TranslatorContext;

// The room for a path that is handed to a peer, NUL included.
inline constexpr size_t kPeerPathSize = 1560;

// Bits of TranslatorContext::state, which the translator maintains. Any non-zero state means "started".
inline constexpr uint16_t kTranslatorStateStarted = 0x1;
inline constexpr uint16_t kTranslatorStateSessionOpen = 0x2;

// Bits of TranslatorContext::run_flags.
inline constexpr uint32_t kRunFollowsAnotherSection = 0x1 | 0x2;  // within one SynchronizeAll
inline constexpr uint32_t kRunReadsRecords = 0x04000000;
inline constexpr uint32_t kRunTransfersAttachments = 0x08000000;
inline constexpr uint32_t kRunThreeWay = 0x10000000;
inline constexpr uint32_t kRunThreeWayPass1 = 0x20000000;
inline constexpr uint32_t kRunThreeWayPass2 = 0x40000000;
inline constexpr uint32_t kRunThreeWayPass3 = 0x80000000;
inline constexpr uint32_t kRunThreeWayPass4 = 0x40;

// Passes a connector's request on to the host. The requester frees *reply with the task allocator.
using TranslatorRequestFn = Result(ZRBOND_CDECL*)(const Guid* connector, uint32_t request, uint32_t first_parameter,
                                                  uint32_t second_parameter, const void* input, uint32_t input_size,
                                                  void** reply, uint32_t* reply_size, TranslatorContext* context);

ZRBOND_BEGIN_SHARED

// The host's callbacks in the order of registration. The engine session owns the array and the two data objects, which
// exist only once a callback has asked for them.
struct SyncCallbackList {
  ISyncCallback** callbacks;
  int32_t count;
  CConfirmationDataImpl* confirmation;
  CConflictResolutionDataImpl* conflict;
};

// Owned by the translator, from its start-up to its shut-down.
struct TranslatorSessionBlock {
  // The folder of the status store is `status_folder_start` (which may be null) followed by this. Both are UTF-8.
  char status_folder_end[3174];
  const char* status_folder_start;
  uint8_t private_3178[44];
  SyncCallbackList* callback_list;  // null while no callback is registered
  TranslatorRequestFn request_callback;
  Result reported_result;  // what a connector handed over with kConnectorReportedError
  uint8_t private_3234[2];
  uint16_t language_id;

  // The summary settings of the running section pair.
  uint32_t summary_count;
  uint32_t summary_first_parameter;
  uint32_t summary_second_parameter;
  ISyncSummaryAttachmentsManager* summary_attachments;  // null when the run keeps none
};

// Owned by the configuration manager, which zero-fills it; the first argument of every entry point of the translator.
struct TranslatorContext {
  uint8_t private_0[22];
  uint16_t state;

  // Handed unchanged to the two connectors of a pair when their fields are updated. They may be empty.
  char main_connector_text[kPeerPathSize];
  char other_connector_text[kPeerPathSize];
  uint8_t private_3144[4709];

  platform::GlobalHandle tables;  // holds the translator's open TableDatabase, or is null
  uint8_t private_7857[1611];
  platform::ModuleHandle module;  // the translator itself
  uint8_t private_9472[104];
  uint32_t run_flags;
  uint8_t private_9580[24];
  TranslatorSessionBlock* session;
  uint8_t private_9608[14];

  // The text that a connector last handed over with kConnectorReportedError. Whoever stores one frees the one before.
  platform::GlobalHandle error_text_handle;
  char* error_text;
  uint8_t private_9630[2];

  // The request of a run with kRunReadsRecords or kRunTransfersAttachments.
  IRecordList* read_records;
  const void* transfer_target;
  uint32_t read_value;  // in and out
  uint8_t private_9644[8];
  const void* read_query;
  IAttachmentData* transfer_handler;
  IVqAttachXfer* transfer;

  uint16_t cancelled;  // cleared before each translation; 1 when the run was cancelled

  // The history folder of a three-way run, in kPeerPathSize bytes of global memory.
  platform::GlobalHandle history_path_handle;
  char* history_path;

  IFieldValueMatch* value_maps;  // null outside a run
  uint32_t cleared_at_begin;     // set to 0 before each translator session; its meaning is the translator's
  uint8_t private_9682[4];
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_SIZE(SyncCallbackList, 16);

ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, status_folder_start, 3174);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, callback_list, 3222);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, request_callback, 3226);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, reported_result, 3230);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, language_id, 3236);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, summary_count, 3238);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, summary_first_parameter, 3242);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, summary_second_parameter, 3246);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorSessionBlock, summary_attachments, 3250);

ZRBOND_ASSERT_SHARED_SIZE(TranslatorContext, 9686);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, state, 22);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, tables, 7853);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, module, 9468);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, run_flags, 9576);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, session, 9604);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, error_text_handle, 9622);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, error_text, 9626);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, read_records, 9632);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, transfer_target, 9636);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, read_value, 9640);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, read_query, 9652);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, transfer_handler, 9656);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, transfer, 9660);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, cancelled, 9664);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, history_path_handle, 9666);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, history_path, 9670);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, value_maps, 9674);
ZRBOND_ASSERT_SHARED_OFFSET(TranslatorContext, cleared_at_begin, 9678);

}  // namespace zrbond
