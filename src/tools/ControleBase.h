#pragma once
// ControleBX's work on files and processes, without its window: which
// database file the main program would open on this workstation, the
// removal of the redirection to a shared folder, and the stop of the
// running main and sibling programs.

#include <QList>
#include <QObject>
#include <QString>

namespace controlebx {

inline const QString kTexteBaseMySQL = QStringLiteral("Base de données MySQL");
inline const QString kMessageRedirectionSupprimee =
    QStringLiteral("Redirection supprimée, au prochain lancement, vous serez connecté à la base locale");
inline const QString kMessageSansRedirection = QStringLiteral("Il n'y a pas de redirection");
inline const QString kMessageProgrammesArretes = QStringLiteral("Brennix et/ou Dunlith ont été arrêtés");

class ControleBase : public QObject {
  Q_OBJECT

 public:
  // The database the main program would open: the sibling program's (through
  // its own redirection), else the file the main program's start-up opens
  // (EmplacementBase: its data folder, its redirection, the environment).
  void Localiser();
  // Deletes the sibling's MySQL marker, then the redirection when there is
  // one, and says which.
  void SupprimerRedirection();
  // Stops the registered "Brennix" and "Dunlith" processes of this user
  // (SIGTERM, never by name), one step a second, then says so; the window
  // keeps running meanwhile. Fini when the message has been shown.
  void ArreterProgrammes();

  const QString& BaseActuelle() const { return m_baseActuelle; }
  void DefinirBaseActuelle(const QString& chemin) { m_baseActuelle = chemin; }
  bool LienCompactageGris() const { return m_lienGris; }

  // Delay between the two stops and before the message (ms); tests shorten it.
  int delaiArretMs = 1000;

  static QString BaseDunlith();
  static QString MarqueurMySQL();

 Q_SIGNALS:
  void Modifie();
  void Fini();

 private:
  // The file designated before any redirection of the sibling program.
  QString BaseInstallee() const;
  QString FichierRedirection() const;
  void Arreter(const QString& programme);

  QString m_baseActuelle;
  bool m_lienGris = false;
};

}  // namespace controlebx
