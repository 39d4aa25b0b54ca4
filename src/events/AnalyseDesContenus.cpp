#include "events/AnalyseDesContenus.h"
