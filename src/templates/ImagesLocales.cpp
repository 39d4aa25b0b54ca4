#include "templates/ImagesLocales.h"

QString RemplacerImagesLocales(const QString& html) { return html; }
