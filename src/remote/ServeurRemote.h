#pragma once
// What Telvane's window does, without the window: start-up, serving on and
// off with the witness file beside the database, the settings file, the
// access address and its code, the new identifier, the choice of a user,
// the test through the relay's emulator and the invitation mail. The
// window (FenetreRemote) shows FormRemote and calls these.

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace remote {

class BoucleInterrogation;
class FormRemote;

inline const QString kTitreProgramme = QStringLiteral("Telvane");
inline const QString kMessageInstanceUnique =
    QStringLiteral("Uns instance de l'acces distant est déja en fonctionnement sur ce poste");
inline const QString kMessageBaseNonRetablie = QStringLiteral("L'accès à la base n' pas pu être rétabli");
inline const QString kQuestionNouvelId = QStringLiteral(
    "Cette opération initialise une nouvelle url et annule le précédent partage. Confirmez-vous ?");
inline const QString kMessageNouvelId =
    QStringLiteral("Nouvel ID généré. Pensez à utiliser la nouvelle URL pour tous les utilisateurs.");
inline const QString kMessageCopie =
    QStringLiteral("L'URL a été copiée. Le code d'accès pour cet utilisateur est : ");
inline const QString kMessageChoisirUtilisateur =
    QStringLiteral("Vous devez au préalable choisir un nom d'utilisateur");
inline const QString kQuestionFermer = QStringLiteral(
    "En fermant Telvane les accès via votre smartphone ne seront plus possibles. Confirmez-vous ?");
inline const QString kEtatArret = QStringLiteral("A l'arrêt");
inline const QString kEtatMarche = QStringLiteral("En marche");

class ServeurRemote : public QObject {
  Q_OBJECT

 public:
  ServeurRemote(FormRemote& etat, BoucleInterrogation& boucle);

  // ProgramData + "/ParamWebAcces.txt", AppData's when ProgramData is empty.
  static QString FichierParametres();
  // The witness beside the database, and this workstation's line in it.
  QString FichierTemoin() const;
  static QString LigneTemoin();
  // Deletes the witness of the database folder when it holds this
  // workstation's own line; another server's stays.
  static void SupprimerTemoinDuPoste(const QString& dossier);

  // The window's load: false when Telvane ends (another instance, no
  // database). Reads the settings file or makes a new address.
  bool Demarrer(const QString& ligneDeCommande);
  // The "Démarrer" / "Arrêter" button.
  void BasculerService();
  bool EnService() const;

  void EnregistrerParamWeb();
  // "Générer nouvel ID": after the user's OK.
  void NouvelIdentifiant();
  // A user of ListeUtil chosen for the address.
  void ChoisirUtilisateur(int index);
  // "Copier URL": the text to show after the address went to the clipboard.
  QString MessageCopie() const;
  // The click on the address and "Tester": serving on, the code said, the
  // emulator opened.
  void Tester();
  // "Envoyer URL": false when no user is chosen yet (the window then opens
  // the list and makes it blink).
  bool EnvoyerInvitation();
  // The invitation's mailto address, its subject and body encoded whole.
  QUrl AdresseInvitation() const;
  // Every way out: the witness goes when it is this workstation's own.
  void Quitter();

  QString EmailUtilChoisi;

 Q_SIGNALS:
  void ServiceModifie(bool enService);

 private:
  QString AdresseAcces(const QString& utilisateur) const;
  void SupprimerTemoinPropre();

  FormRemote& m_etat;
  BoucleInterrogation& m_boucle;
};

}  // namespace remote
