#pragma once
// Our Outlook over a CalDAV and CardDAV server: the calendar is one CalDAV
// collection, the contact folders are the address books of one CardDAV
// home, the mail folders one Maildir. An item's identifier is its resource
// address (href); an address outside the configured collections is an
// error, one the server no longer has is Absent. A change is written with
// the ETag it was read with: another client's change in between is refused,
// never overwritten. A server that cannot be reached answers an error
// marked unreachable: "Le serveur d'agenda et de contacts ne répond pas : ".

#include "platform/outlook/PasserelleOutlook.h"

#include <QByteArray>
#include <QUrl>

class QNetworkAccessManager;

namespace Outlook {

// The one form of an item's identifier: the decoded path of its address,
// whatever the server's percent-encoding in its answers (a full address
// gives its path).
QString Identifiant(const QString& href);
// The address of an identifier (a path, or a name inside the collection)
// on the collection's server.
QUrl AdresseDe(const QUrl& collection, const QString& id);

struct ReglagesDav {
  QUrl agenda;   // the calendar collection, with its final "/"
  QUrl carnets;  // the home of the address books, with its final "/"
  QString utilisateur;
  QString motDePasse;
  QString maildir;  // the Maildir of the mail folders
  int delaiMs = 30000;
};

class OutlookDav : public PasserelleOutlook {
 public:
  explicit OutlookDav(ReglagesDav reglages);
  ~OutlookDav() override;

  bool Disponible() const override { return true; }
  ErreurAutomation Ouvrir() override;
  ErreurAutomation Ouvrir(QStringList& comptes) override;

  Resultat<RendezVous> RendezVousParId(const QString& id) override;
  Resultat<RendezVous> RendezVousADebut(const QDateTime& minute) override;
  Resultat<QList<RendezVous>> OccurrencesEntre(const QDateTime& du, const QDateTime& au) override;
  Resultat<QString> CreerRendezVous(const RendezVous& rendezVous) override;
  ErreurAutomation ModifierRendezVous(const QString& id, const QString& sujet, const QString& corps,
                                      const QDateTime& debut) override;
  ErreurAutomation SupprimerRendezVous(const QString& id) override;

  Resultat<Dossier> DossierContacts() override;
  Resultat<QList<Dossier>> SousDossiers(const Dossier& dossier) override;
  Resultat<Dossier> CreerSousDossier(const Dossier& parent, const QString& nom) override;
  Resultat<Contact> ChercherContact(const Dossier& dossier, const std::optional<QString>& nom,
                                    const std::optional<QString>& prenom, const std::optional<QString>& email) override;
  Resultat<QString> CreerContact(const Dossier& dossier, const Contact& contact) override;
  Resultat<Contact> LireContact(const QString& id) override;
  ErreurAutomation EcrireContact(const QString& id, const Contact& contact) override;
  Resultat<QList<Contact>> ElementsDu(const Dossier& dossier) override;

  Resultat<Dossier> BoiteDeReception() override;
  std::unique_ptr<LectureMails> MailsRecus(const Dossier& dossier) override;
  ErreurAutomation EnregistrerPieceJointe(const Mail& mail, int piece, const QString& chemin) override;

  struct Reponse {
    int statut = 0;
    QByteArray corps;
    QByteArray etag;
  };
  const ReglagesDav& Reglages() const { return m_reglages; }
  // One request, waited for in a local event loop.
  Resultat<Reponse> Requete(const QByteArray& verbe, const QUrl& adresse, const QByteArray& corps = {},
                            const QList<std::pair<QByteArray, QByteArray>>& entetes = {});

 private:
  std::optional<ErreurAutomation> HorsCollection(const QString& id, const QUrl& collection) const;
  Resultat<Dossier> CreerCarnet(const QUrl& adresse, const QString& nom);

  ReglagesDav m_reglages;
  int m_dossiersCrees = 0;
  std::unique_ptr<QNetworkAccessManager> m_reseau;
};

}  // namespace Outlook
