/*
 * Rewrites the page with regular expressions rather than an HTML parser. Both passes copy the text
 * between matches unchanged and replace just the piece concerned, depuis marking the first
 * character not yet copied. HtmlVersMime runs DeclarerUtf8 first and takes its positions in that
 * new text, not in the original html.
 */
#include "platform/courrier/HtmlVersMime.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace Courrier {

QString DeclarerUtf8(const QString& html) {
  static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  // Group 1 keeps the name and an opening quote: charset="iso-8859-1" becomes charset="UTF-8".
  static const QRegularExpression charset(QStringLiteral("(charset\\s*=\\s*[\"']?)[^\"'\\s;>/]+"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString resultat;
  qsizetype depuis = 0;
  for (auto it = meta.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch balise = it.next();
    resultat += QStringView(html).mid(depuis, balise.capturedStart() - depuis);
    QString texte = balise.captured();
    texte.replace(charset, QStringLiteral("\\1UTF-8"));
    resultat += texte;
    depuis = balise.capturedEnd();
  }
  resultat += QStringView(html).mid(depuis);
  return resultat;
}

namespace {

// The local file an <img src> names, or the empty text for any other source.
QString FichierLocal(const QString& source) {
  QString chemin;
  if (source.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
    chemin = QUrl(source).toLocalFile();
  else if (source.startsWith(u'/'))
    chemin = source;
  if (chemin.isEmpty()) return QString();
  const QFileInfo info(chemin);
  // A folder or a missing or unreadable file gives the empty text, so its source stays as written.
  return info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
}

}  // namespace

HtmlPrepare HtmlVersMime(const QString& html, const QString& domaine) {
  static const QRegularExpression image(
      QStringLiteral("(<img\\b[^>]*?\\bsrc\\s*=\\s*)([\"'])([^\"']*)\\2"), QRegularExpression::CaseInsensitiveOption);
  HtmlPrepare prepare;
  const QString texte = DeclarerUtf8(html);
  qsizetype depuis = 0;
  for (auto it = image.globalMatch(texte); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString fichier = FichierLocal(m.captured(3));
    // depuis does not move, so this tag is copied along with the next piece.
    if (fichier.isEmpty()) continue;
    QString id;
    // A picture used twice is listed once and both tags share its identifier.
    for (const ImageLiee& deja : prepare.images)
      if (deja.fichier == fichier) id = deja.contentId;
    if (id.isEmpty()) {
      id = QStringLiteral("image%1@%2").arg(prepare.images.size() + 1).arg(domaine);
      prepare.images.append({fichier, id});
    }
    prepare.html += QStringView(texte).mid(depuis, m.capturedStart(3) - depuis);
    prepare.html += QStringLiteral("cid:") + id;
    depuis = m.capturedEnd(3);
  }
  prepare.html += QStringView(texte).mid(depuis);
  return prepare;
}

}  // namespace Courrier
