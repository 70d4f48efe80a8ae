// The runs of a host's direct access to a connector's section (IConnectorDataAccess): reading its records, and taking
// attachment contents from the host. They work on the connector of the engine's pair, which may be the main system
// paired with itself, and write neither history nor status.
#pragma once

#include <cstdint>

#include "translator/translator.h"

namespace zrbond::standin {

// The name of the folder, beside a section's store, that holds the attachment contents of its records.
inline constexpr char kAttachmentsFolderExtension[] = ".attachments";

// A run with kRunReadsRecords. The request's value is the most records to read (0 for all), and becomes the number
// read. Its argument is a UTF-8 text, which only a section of folders uses: the key of the one folder to read, or empty
// for the folders that the host chose (IConnectorDataAccess::SelectFolders). Each record goes into the offered list,
// a record of a folder with the folder's key in "_FolderID".
TranslatorCode ReadRecordsRun(Translator& translator);

// A run with kRunTransfersAttachments. The request's target is the UTF-8 "_UniqueID" of a record of the section. Each
// attachment that its attachments field lists is pulled through the transfer object into the connector's contents
// (attachment_contents.h), where later runs find it. A record that cannot be found, or a content that cannot be read
// or stored, is answer 4238 with a text.
TranslatorCode TransferAttachmentsRun(Translator& translator);

}  // namespace zrbond::standin
