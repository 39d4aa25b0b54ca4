#pragma once
// An Outlook held in memory, for the tests of the program's Outlook parts:
// appointments with a small recurrence model, a tree of contact folders,
// mail folders filled from .eml files. Identifiers are opaque 40-hex texts
// it issues; an identifier it never issued is an error. Faults can be
// injected (an error on the n-th call, a failing folder creation, an error
// in the middle of a mail listing) and every call is logged in order.

#include "platform/outlook/PasserelleOutlook.h"

#include <QHash>
#include <QSet>
#include <deque>

namespace Outlook {

// A recurrence of an appointment: every day or every week from its start,
// a number of occurrences or up to a date, with dates left out.
struct Recurrence {
  enum class Frequence { Quotidienne, Hebdomadaire } frequence = Frequence::Hebdomadaire;
  int nombre = 0;   // occurrences; 0: up to jusquau
  QDate jusquau;    // last day included
  QList<QDate> exceptions;
};

class OutlookMemoire : public PasserelleOutlook {
 public:
  OutlookMemoire();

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
  Resultat<Dossier> ChoisirDossier() override;
  Resultat<QList<Contact>> ElementsDu(const Dossier& dossier) override;

  Resultat<Dossier> BoiteDeReception() override;
  std::unique_ptr<LectureMails> MailsRecus(const Dossier& dossier) override;
  ErreurAutomation EnregistrerPieceJointe(const Mail& mail, int piece, const QString& chemin) override;
  Resultat<Contact> ContactDeLExpediteur(const Mail& mail) override;

  // Set-up of the tests.
  QString AjouterRendezVous(const RendezVous& rendezVous, const std::optional<Recurrence>& recurrence = std::nullopt);
  // A folder of another message class under the contacts folder ("IPM.Note").
  Dossier AjouterDossier(const Dossier& parent, const QString& nom, const QString& classeMessages);
  // A mail of the inbox (or of the folder) read from an .eml file when listed.
  QString AjouterMail(const QString& fichierEml, const QDateTime& envoye, const Dossier* dossier = nullptr);
  // The sender of the mail resolves to that contact card.
  void DefinirExpediteur(const QString& idMail, const Contact& contact) { m_expediteurs.insert(idMail, contact); }
  // The next answers of the folder picker (std::nullopt: cancelled).
  void PrevoirChoix(const std::optional<Dossier>& dossier) { m_choix.push_back(dossier); }
  // The n-th call from now (1 the next one) answers the error.
  void EchouerAppel(int n, const ErreurAutomation& erreur);
  void EchouerCreationDossier(bool echouer) { m_creationDossierEchoue = echouer; }
  // A mail listing answers the error after giving this many mails (-1: never).
  void EchouerListageApres(int mails) { m_listageEchoueApres = mails; }

  const QStringList& Appels() const { return m_appels; }
  // How many mail files the listings have read so far.
  int MailsLus() const { return m_mailsLus; }

 private:
  struct Maitre {
    RendezVous rendezVous;
    std::optional<Recurrence> recurrence;
  };
  struct DossierMemoire {
    Dossier dossier;
    QString parent;
    QStringList enfants;
    QStringList elements;
  };
  struct MailMemoire {
    QString id;
    QString fichier;
    QDateTime envoye;
  };
  class Lecture;

  QString NouvelId();
  // The logged call, or the error injected for it.
  std::optional<ErreurAutomation> Appel(const QString& appel);
  ErreurAutomation Inconnu(const QString& id) const;
  QList<RendezVous> Occurrences(const Maitre& maitre) const;
  bool Correspond(const Contact& contact, const std::optional<QString>& nom, const std::optional<QString>& prenom,
                  const std::optional<QString>& email) const;

  quint64 m_suivant = 0;
  QSet<QString> m_emis;
  QHash<QString, Maitre> m_rendezVous;
  QStringList m_ordreRendezVous;
  // The single appointments by their start minute, and the recurring ones
  // (expanded when asked).
  QMap<QDateTime, QStringList> m_parMinute;
  QStringList m_recurrents;
  static QDateTime Minute(const QDateTime& instant);
  void Indexer(const QString& id);
  void Desindexer(const QString& id);
  QHash<QString, DossierMemoire> m_dossiers;
  QString m_racineContacts;
  QString m_boiteReception;
  QHash<QString, Contact> m_contacts;
  QHash<QString, QList<MailMemoire>> m_mails;  // by folder
  std::deque<std::optional<Dossier>> m_choix;
  QHash<QString, Contact> m_expediteurs;  // by mail
  QHash<int, ErreurAutomation> m_echecs;  // by call number
  int m_numeroAppel = 0;
  bool m_creationDossierEchoue = false;
  int m_listageEchoueApres = -1;
  int m_mailsLus = 0;
  QStringList m_appels;
};

}  // namespace Outlook
