#pragma once
// The registration of the sales subsystems' screens: campaigns, financial
// documents and deals (the deals screen in its own files).

#include "sales/FormAffaires.h"

void EnregistrerFenetresVentes();
