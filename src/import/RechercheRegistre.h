#pragma once
// The look-up of companies in the public company register: the search page
// for a search text, then the page of a result. Pages come asynchronously
// (the window keeps answering meanwhile), one look-up at a time, each
// bounded by the time-out setting; a page that does not come ends the
// look-up with "Le registre des sociétés ne répond pas.". The links of the
// last search are kept, resolved against the register's address: a link
// that leaves the register's scheme or host is never listed, so never asked.

#include "core/Importations.h"
#include "import/RegistreSocietes.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// What the look-up reads in the register's pages. The register's markers
// are fixed texts of its pages; another register replaces these functions.
struct SourceRegistre {
  std::function<QString(const QString& base, const QString& recherche)> adresseRecherche =
      RegistreSocietes::AdresseRecherche;
  std::function<RegistreSocietes::Resultats(const QString& page)> lireResultats = RegistreSocietes::LireResultats;
  std::function<QString(const QString& page, const QString& titre)> texteJuridique = RegistreSocietes::TexteJuridique;
};

class RechercheRegistre : public QObject {
 public:
  // The message of a page that did not come.
  static inline const QString kSansReponse = QStringLiteral("Le registre des sociétés ne répond pas.");

  // The look-up of the program, which keeps the links as long as it runs.
  static RechercheRegistre& Commune();

  explicit RechercheRegistre(SourceRegistre source = {}, QObject* parent = nullptr);

  // The register's address from the settings ("https://" put before an
  // address without scheme, no trailing "/"), and the time-out in ms.
  static QString Base();
  static int DelaiMs();

  // Asks the search page; fin gets the results with a usable link. False,
  // nothing asked, while a look-up runs.
  bool Rechercher(const QString& recherche, Importations::FinRecherche fin);
  // Asks the page of result index of the last search; fin gets the text for
  // the assistant. False, nothing asked, while a look-up runs or when the
  // index names no result.
  bool Renseigner(int index, const QString& titre, std::function<void(const QString& texte)> fin);

  bool EnCours() const { return m_enCours; }
  // The links of the last search's listed results, in their order.
  const QList<QUrl>& Liens() const { return m_liens; }

  // A link of a page resolved against the register's address; empty when
  // it leaves the register (another host, port or scheme, or no web scheme).
  static QUrl LienDuRegistre(const QUrl& base, const QString& lien);
  // A page's text decoded by the charset of its Content-Type, else as UTF-8
  // when it is valid, else as Windows-1252.
  static QString Decoder(const QByteArray& octets, const QByteArray& typeContenu);

 private:
  // Gets the page; fin gets its text, or nothing when it did not come.
  void Obtenir(const QUrl& adresse, std::function<void(std::optional<QString> page)> fin);

  SourceRegistre m_source;
  QNetworkAccessManager m_reseau;
  QList<QUrl> m_liens;
  bool m_enCours = false;
};
