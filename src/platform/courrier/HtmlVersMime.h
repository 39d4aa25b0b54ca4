#pragma once
// The HTML body of an outgoing mail made ready for MIME: its charset
// declarations say UTF-8 (the part is UTF-8 whatever the page claimed), and
// pictures taken from local files are listed so that they travel as related
// parts, their <img src> pointing at "cid:". Remote pictures stay links and
// data: pictures stay inline; nothing is fetched.

#include <QList>
#include <QString>

namespace Courrier {

struct ImageLiee {
  QString fichier;    // local path of the picture
  QString contentId;  // without the angle brackets
};

struct HtmlPrepare {
  QString html;
  QList<ImageLiee> images;
};

// Every charset named by a <meta> tag becomes UTF-8.
QString DeclarerUtf8(const QString& html);

// DeclarerUtf8, then local pictures (absolute path or file:// address of an
// existing file) given a Content-ID under domaine.
HtmlPrepare HtmlVersMime(const QString& html, const QString& domaine);

}  // namespace Courrier
