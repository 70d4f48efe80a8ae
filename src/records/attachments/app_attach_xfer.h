// The way of attachment contents from the host to a connector.
#pragma once

#include "peers/attachment_transfer.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/attachments.h"

namespace zrbond {

// A transfer object that serves contents from the host's `handler`, which must outlive it. With a null handler every
// operation gives SE_E_ATTACHMENT_XFER_NOT_READY. Null without memory.
RefPtr<IVqAttachXfer> CreateAppAttachXfer(IAttachmentData* handler);

}  // namespace zrbond
