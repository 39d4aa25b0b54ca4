/*
 * Stands in for the HTML editing page and the word-processor surface, so that code using them runs
 * without either. The page side exchanges data in two steps: a caller fills an element and then
 * runs a function that reads it, or runs a function and then reads the element it filled. The
 * surface side simply keeps what it is given. Both can be told to fail, to exercise the callers'
 * error paths.
 */
#pragma once
// A host that plays the editing page: the document is a text, the five
// functions and three elements behave as the page's contract says, and any
// of them can be made to go missing.

#include "core/HoteEditeurHtml.h"
#include "templates/SurfaceModeleTx.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

class FauxHoteEditeurHtml : public HoteEditeurHtml {
 public:
  QString document = EditeurHtml::PageVide;
  bool pret = true;
  QString adresse = QStringLiteral("file:///programme/editor.html");
  // Functions are listed with their parentheses, as in "GetText()", because Executer compares the
  // whole call; elements are listed by id.
  QSet<QString> absentes;  // functions or elements that the page lacks
  QStringList appels;

  bool Pret() const override { return pret; }
  QString Adresse() const override { return adresse; }

  bool Executer(const QString& appel) override {
    // Noted before any check, so calls that fail are in the list too.
    appels << appel;
    if (!pret || absentes.contains(appel)) return false;
    if (appel == QStringLiteral("GetXHTML()")) {
      // The document does not come back from the call: it lands in the content element's value, to
      // be read with Valeur.
      m_valeurs[EditeurHtml::ElementContenu] = document;
    } else if (appel == QStringLiteral("SetHTML()")) {
      // The value must have been set with DefinirValeur first; if it never was, the document
      // becomes empty.
      document = m_valeurs.value(EditeurHtml::ElementContenu);
    } else if (appel == QStringLiteral("GetText()")) {
      // Works on a copy, so the document keeps its tags. The text is escaped again because it is
      // stored as the element's HTML content, where a bare "<" would read as a tag.
      QString texte = document;
      texte.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
      m_html[EditeurHtml::ElementContenu] = EditeurHtml::TexteDepuisContenuHtml(texte).toHtmlEscaped();
    } else if (appel == QStringLiteral("InsertVar()")) {
      // Inserted just before "</body>", so successive insertions follow one another in order. A
      // document without that tag stays as it is.
      document.replace(QStringLiteral("</body>"), EditeurHtml::TexteDepuisContenuHtml(m_html.value(EditeurHtml::ElementVariable)) +
                                                      QStringLiteral("</body>"));
    } else if (appel == QStringLiteral("InsertImage()")) {
      document.replace(QStringLiteral("</body>"), QStringLiteral("<img src=\"") + m_html.value(EditeurHtml::ElementImage) +
                                                      QStringLiteral("\"></body>"));
    } else {
      return false;
    }
    return true;
  }
  std::optional<QString> Valeur(const QString& id) override {
    // Nothing at all means the element is missing, while an element never filled gives an empty
    // string. Unlike the two setters, reading does not depend on pret.
    if (absentes.contains(id)) return std::nullopt;
    return m_valeurs.value(id);
  }
  std::optional<QString> ContenuHtml(const QString& id) override {
    if (absentes.contains(id)) return std::nullopt;
    return m_html.value(id);
  }
  bool DefinirValeur(const QString& id, const QString& texte) override {
    if (!pret || absentes.contains(id)) return false;
    m_valeurs[id] = texte;
    return true;
  }
  bool DefinirContenuHtml(const QString& id, const QString& texte) override {
    if (!pret || absentes.contains(id)) return false;
    m_html[id] = texte;
    return true;
  }

 private:
  QMap<QString, QString> m_valeurs;
  QMap<QString, QString> m_html;
};

// A word-processor surface that keeps its texts and can be made to fail.
class FausseSurfaceTx : public SurfaceModeleTx {
 public:
  // rtf and texte are independent: loading changes rtf only, and TxGetHtml is built from texte. A
  // test that wants a given HTML back has to set texte itself.
  QString rtf;
  QString texte;
  bool lectureEnEchec = false;
  bool chargementEnEchec = false;

  bool TxloadTx(const QString& r) override {
    // A failed load returns before the assignment, so the previous content stays.
    if (chargementEnEchec) return false;
    rtf = r;
    return true;
  }
  bool TxLoadHTML(const QString& html) override {
    if (chargementEnEchec) return false;
    // The HTML is only wrapped, not converted, which lets a test find it whole inside rtf.
    rtf = QStringLiteral("{\\rtf1 ") + html + QStringLiteral("}");
    return true;
  }
  std::optional<QString> TxGetTx() override {
    if (lectureEnEchec) return std::nullopt;
    return rtf;
  }
  std::optional<QString> TxGetHtml() override {
    if (lectureEnEchec) return std::nullopt;
    return QStringLiteral("<html><body>") + texte + QStringLiteral("</body></html>");
  }
  void TxClearTX() override {
    // Clears both contents but leaves the failure switches as the test set them.
    rtf.clear();
    texte.clear();
  }
  void TxMisePageDefaut() override {}
  QString TextePlain() override { return texte; }
  void DefinirTextePlain(const QString& t) override { texte = t; }
};
