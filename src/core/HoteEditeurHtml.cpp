/*
 * Exchanges content with the editing page through named elements, in a fixed order. Reading runs a
 * page function first, then fetches what it left in the element; writing fills the element first,
 * then runs the function that takes it up. The functions keep no state of their own: everything
 * goes through the host passed in.
 */
#include "core/HoteEditeurHtml.h"

#include "core/Logs.h"

namespace EditeurHtml {

namespace {

// With valeur true the element's value is read, otherwise its inner HTML. Callers get an empty
// string both for a failure and for empty content; only the log tells them apart.
QString Lire(HoteEditeurHtml& hote, const QString& appel, bool valeur, const QString& tag) {
  if (!hote.Executer(appel)) {
    Logs::LogErreur(tag, 438, QStringLiteral("La page d'édition ne répond pas à %1").arg(appel));
    return QString();
  }
  const std::optional<QString> lu = valeur ? hote.Valeur(ElementContenu) : hote.ContenuHtml(ElementContenu);
  if (!lu) {
    Logs::LogErreur(tag, 424, QStringLiteral("Élément %1 absent de la page d'édition").arg(ElementContenu));
    return QString();
  }
  return *lu;
}

}  // namespace

QString CkGetHtml(HoteEditeurHtml& hote, const QString& ecran) {
  return Lire(hote, QStringLiteral("GetXHTML()"), true, ecran + QStringLiteral(".CkGetHtml"));
}

QString CkGetPlainText(HoteEditeurHtml& hote, const QString& ecran) {
  return TexteDepuisContenuHtml(
      Lire(hote, QStringLiteral("GetText()"), false, ecran + QStringLiteral(".CkGetPlainText")));
}

bool CkSetHtml(HoteEditeurHtml& hote, const QString& html, const QString& ecran) {
  // An editor page still loading passes this test, so its failure is logged below.
  if (!hote.Pret() && !hote.Adresse().toLower().contains(QStringLiteral("editor.html"))) return false;
  const QString tag = ecran + QStringLiteral(".CkSetHtml");
  if (!hote.DefinirValeur(ElementContenu, html)) {
    Logs::LogErreur(tag, 424, QStringLiteral("Élément %1 absent de la page d'édition").arg(ElementContenu));
    return false;
  }
  if (!hote.Executer(QStringLiteral("SetHTML()"))) {
    Logs::LogErreur(tag, 438, QStringLiteral("La page d'édition ne répond pas à SetHTML()"));
    return false;
  }
  return true;
}

bool InsererVariable(HoteEditeurHtml& hote, const QString& jeton) {
  // The element is filled as HTML, so an unescaped "<" in the token would be parsed as markup.
  return hote.DefinirContenuHtml(ElementVariable, jeton.toHtmlEscaped()) &&
         hote.Executer(QStringLiteral("InsertVar()"));
}

bool InsererImage(HoteEditeurHtml& hote, const QString& adresse) {
  return hote.DefinirContenuHtml(ElementImage, adresse.toHtmlEscaped()) &&
         hote.Executer(QStringLiteral("InsertImage()"));
}

bool ContientFormulaire(const QString& html) {
  if (html.isEmpty()) return false;
  const QString bas = html.toLower();
  // The tags are left open so that attributes may follow: "<INPUT type=text>" matches "<input".
  for (const char* balise : {"<checkbox", "<form", "<input", "<select", "<option"})
    if (bas.contains(QLatin1String(balise))) return true;
  return false;
}

QString TexteDepuisContenuHtml(const QString& contenu) {
  QString texte = contenu;
  texte.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  texte.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  texte.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  // The ampersand comes last: "&amp;lt;" must give the text "&lt;", and decoding it first would
  // turn it into "<".
  texte.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return texte;
}

}  // namespace EditeurHtml
