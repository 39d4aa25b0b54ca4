#pragma once
// Pictures of an e-mail template that point to local files are published
// to the image host when the template is stored, and each local path in the
// HTML is replaced by the public address of the uploaded copy.

#include <QString>
#include <functional>

// Walks the HTML for src attributes holding a local path right after a
// double quote: a drive path ("C:\...") or an absolute path of this system
// ("/home/..."), up to the next double quote. Each path that names an
// existing file is uploaded once (envoyer answers the address, or the path
// itself when the upload failed) and all its occurrences are replaced.
// A path naming no file stays as it is.
QString RemplacerImagesLocales(const QString& html, const std::function<QString(const QString&)>& envoyer);
// The same with EnvoyerImageFtp.
QString RemplacerImagesLocales(const QString& html);
