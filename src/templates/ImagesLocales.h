#pragma once
// Pictures of an e-mail template that point to local files are published
// to the image host before the template is stored, and their addresses
// replaced by the public ones. Until the image hosting is set up the text is
// handed back unchanged.

#include <QString>

QString RemplacerImagesLocales(const QString& html);
