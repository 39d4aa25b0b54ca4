#pragma once
// The relay's answer form, read from its page and sent as a browser sends
// it: the form that holds the field "Reponse", its action resolved against
// the page's address, every field with its default value, the answer in
// "Reponse" and the button "OK"; the values URL-encoded in the charset the
// page declares, each character outside it as "&#N;". A small tolerant tag
// scanner, no browser engine.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

namespace remote {

struct FormulaireRelais {
  QUrl action;
  QString methode;  // "GET" or "POST", upper case
  // Every field the browser would send before the button, in page order.
  QList<QPair<QString, QString>> champs;
  QString nomBouton;
  QString valeurBouton;
};

// The form holding a field named champ (its submit button named bouton)
// in the page; nothing when the page has none.
std::optional<FormulaireRelais> TrouverFormulaire(const QString& page, const QUrl& adressePage,
                                                  const QString& champ = QStringLiteral("Reponse"),
                                                  const QString& bouton = QStringLiteral("OK"));

// The charset of the page: the HTTP header's, else the <meta> one, else
// ISO-8859-1, as a browser reads a page that says nothing.
QString CharsetDeLaPage(const QByteArray& contentType, const QByteArray& corps);

// The body of the submission: name=value pairs URL-encoded in the charset,
// with valeur set into champ and the button added last.
QByteArray CorpsFormulaire(const FormulaireRelais& formulaire, const QString& champ, const QString& valeur,
                           const QString& charset);

}  // namespace remote
