#pragma once
// The HTML editing page (template editor, e-mail composer), seen through a synchronous
// host: the program runs the page's functions by their call text and passes
// data through three page elements ("htmlcontent", "htmlvar", "imgsrc").
// The page (pages/editor.html) provides GetXHTML(), GetText(), SetHTML(),
// InsertVar() and InsertImage(), each done before it returns.

#include <QString>
#include <optional>

class HoteEditeurHtml {
 public:
  virtual ~HoteEditeurHtml() = default;

  // The page has finished loading.
  virtual bool Pret() const = 0;
  // Address of the page shown or being loaded.
  virtual QString Adresse() const = 0;
  // Runs a function of the page ("GetXHTML()"); false when the page or the
  // function is missing or the call fails.
  virtual bool Executer(const QString& appel) = 0;
  // The value or the inner HTML of an element; nothing when it is missing.
  virtual std::optional<QString> Valeur(const QString& id) = 0;
  virtual std::optional<QString> ContenuHtml(const QString& id) = 0;
  virtual bool DefinirValeur(const QString& id, const QString& texte) = 0;
  virtual bool DefinirContenuHtml(const QString& id, const QString& texte) = 0;
};

namespace EditeurHtml {

inline const QString ElementContenu = QStringLiteral("htmlcontent");
inline const QString ElementVariable = QStringLiteral("htmlvar");
inline const QString ElementImage = QStringLiteral("imgsrc");
inline const QString PageVide = QStringLiteral("<html><head><title></title></head><body></body></html>");

// The HTML of the page; empty on a failure, logged under "<ecran>.CkGetHtml".
QString CkGetHtml(HoteEditeurHtml& hote, const QString& ecran = QStringLiteral("FromModele"));
// The text of the page without its markup; empty on a failure, logged.
QString CkGetPlainText(HoteEditeurHtml& hote, const QString& ecran = QStringLiteral("FromModele"));
// Hands the HTML to the page; true once the page has taken it. Skipped
// silently while another page is still loading; a failure is logged and the
// page keeps what it showed.
bool CkSetHtml(HoteEditeurHtml& hote, const QString& html, const QString& ecran = QStringLiteral("FromModele"));
// Inserts a merge token or an image address at the page's caret.
bool InsererVariable(HoteEditeurHtml& hote, const QString& jeton);
bool InsererImage(HoteEditeurHtml& hote, const QString& adresse);

// Whether an HTML text holds form elements (plain substring test of
// "<checkbox", "<form", "<input", "<select", "<option", case ignored).
bool ContientFormulaire(const QString& html);

// The text the page wrote as inner HTML, with its three entities decoded:
// the page's text goes through an element's markup on its way out.
QString TexteDepuisContenuHtml(const QString& contenu);

}  // namespace EditeurHtml
