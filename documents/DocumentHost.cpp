/*
 * Holds the one registered frame pointer, which is borrowed and never deleted here.
 */
#include "documents/DocumentHost.h"

namespace pellor::documents {

namespace {
DocumentHost *s_host = nullptr;
}

DocumentHost *documentHost() { return s_host; }

void setDocumentHost(DocumentHost *host) { s_host = host; }

} // namespace pellor::documents
