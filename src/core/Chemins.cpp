#include "core/Chemins.h"

#include "core/Logs.h"
#include "core/Principale.h"
#include "platform/Environnement.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Chemins {

QString DossierEmails() { return Principale::Chemin + QStringLiteral("/PJ/Emails"); }

QString FichierEmail(qint64 num) {
  return DossierEmails() + QStringLiteral("/EMail") + QString::number(num) + QStringLiteral(".eml");
}

QString DossierSociete(qint64 num) { return Principale::Chemin + QStringLiteral("/PJ/S") + QString::number(num); }

namespace {

// The login of the account the program runs as (the folder is checked
// against that account), else its number.
QString LireLogin(uid_t compte) {
  if (const passwd* entree = ::getpwuid(compte); entree && entree->pw_name && *entree->pw_name) {
    QString nom = QString::fromLocal8Bit(entree->pw_name);
    nom.replace(u'/', u'_');
    return nom;
  }
  return QString::number(compte);
}

// Read once per account and thread: the accounts' list (the passwd file or
// a directory) is not read again at each temporary file, such as each line
// of the trace of a mailbox run.
QString Login() {
  thread_local uid_t t_compte = uid_t(-1);
  thread_local QString t_login;
  const uid_t compte = ::geteuid();
  if (t_login.isNull() || compte != t_compte) {
    t_login = LireLogin(compte);
    t_compte = compte;
  }
  return t_login;
}

// The error log itself lives in the private folder: a refusal met while
// writing the record of a refusal is not written again.
thread_local bool t_refusEnCours = false;

QString Refuser(const QString& dossier, const QString& raison) {
  if (t_refusEnCours) return QString();
  t_refusEnCours = true;
  const QString texte = QStringLiteral("Dossier temporaire ") + dossier + QStringLiteral(" refusé : ") + raison;
  qWarning("%s", qUtf8Printable(texte));
  Logs::LogErreur(QStringLiteral("Chemins.DossierTemporairePrive"), 0, texte);
  t_refusEnCours = false;
  return QString();
}

}  // namespace

QString NomDossierTemporairePrive() {
  const QString parent = Environnement::Temp();
  const QString nom = QStringLiteral("brennix-") + Login();
  return parent.isEmpty() ? nom : QDir(parent).absoluteFilePath(nom);
}

QString DossierTemporairePrive() {
  const QString parent = Environnement::Temp();
  if (parent.isEmpty()) return Refuser(NomDossierTemporairePrive(), QStringLiteral("aucun dossier temporaire"));
  // A temporary folder that does not exist is not made here: nothing of the
  // program is then written in temporary files.
  const QString dossier = NomDossierTemporairePrive();
  const QByteArray chemin = QFile::encodeName(dossier);
  if (::mkdir(chemin.constData(), S_IRWXU) != 0 && errno != EEXIST)
    return Refuser(dossier, QString::fromLocal8Bit(std::strerror(errno)));
  struct stat etat {};
  if (::lstat(chemin.constData(), &etat) != 0) return Refuser(dossier, QString::fromLocal8Bit(std::strerror(errno)));
  if (S_ISLNK(etat.st_mode)) return Refuser(dossier, QStringLiteral("c'est un lien"));
  if (!S_ISDIR(etat.st_mode)) return Refuser(dossier, QStringLiteral("ce n'est pas un dossier"));
  if (etat.st_uid != ::geteuid()) return Refuser(dossier, QStringLiteral("il appartient à un autre utilisateur"));
  // Ours but open to others (made by hand, or by an older version): closed.
  if ((etat.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(chemin.constData(), S_IRWXU) != 0)
    return Refuser(dossier, QString::fromLocal8Bit(std::strerror(errno)));
  return dossier;
}

QString FichierTemporaire(const QString& nom) {
  const QString dossier = DossierTemporairePrive();
  return dossier.isEmpty() ? QString() : dossier + u'/' + nom;
}

QString DossierPiecesAEnvoyer() { return FichierTemporaire(QStringLiteral("PjToSend")); }
QString DossierPiecesMail() { return FichierTemporaire(QStringLiteral("PjMail")); }

}  // namespace Chemins
