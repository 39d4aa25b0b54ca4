#include "import/ImportVCard.h"

bool ImporterVCard(const QString&) { return false; }
