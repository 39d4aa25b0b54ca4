/*
 * Answers questions about the workstation: variables, install folder, and whether a folder is on
 * the network. The named accessors all go through Variable, which prefers the real environment and
 * falls back on Equivalent. EstDossierReseau asks the installed test function first, then the file
 * system probe, which reads the statfs type and, for FUSE, the mount table. The test function is
 * process-wide state.
 */
#include "platform/Environnement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Environnement {

namespace {

// A local static is built on first use, so the hook can be set or read during the start-up of
// other static objects.
std::function<bool(const QString&)>& TesteurReseau() {
  static std::function<bool(const QString&)> testeur;
  return testeur;
}

QString DossierDonneesUtilisateur() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString NomDeConnexion() {
  for (const char* nom : {"USER", "LOGNAME"}) {
    const QString valeur = qEnvironmentVariable(nom);
    if (!valeur.isEmpty()) return valeur;
  }
  // Last resort when neither variable holds a name, as may happen for a process started outside a
  // login session.
  if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  return QString();
}

QString Equivalent(const QString& nom) {
  // Names match here in any case, whereas the lookup in the real environment made beforehand by
  // Variable is case-sensitive on Linux.
  const QString cle = nom.toUpper();
  if (cle == u"APPDATA") return DossierDonneesUtilisateur();
  // The folder shared by all users: a "ProgramData" folder, as on the
  // systems the design knew.
  if (cle == u"ALLUSERSPROFILE" || cle == u"PROGRAMDATA")
    return DossierDonneesUtilisateur() + u"/ProgramData";
  if (cle == u"PROGRAMFILES" || cle == u"PROGRAMFILES(X86)") return QStringLiteral("/opt");
  if (cle == u"TEMP" || cle == u"TMP") {
    // Trailing slashes go so that callers can append "/name"; the size test keeps a lone "/"
    // intact.
    QString dossier = QDir::tempPath();
    while (dossier.size() > 1 && dossier.endsWith(u'/')) dossier.chop(1);
    return dossier;
  }
  if (cle == u"USERNAME") return NomDeConnexion();
  if (cle == u"COMPUTERNAME") return QSysInfo::machineHostName();
  if (cle == u"SESSIONNAME") {
    const bool distante = qEnvironmentVariableIsSet("SSH_CONNECTION") || qEnvironmentVariableIsSet("SSH_CLIENT");
    return distante ? QStringLiteral("SSH") : QStringLiteral("Console");
  }
  return QString();
}

// Magic numbers of statfs for network file systems (linux/magic.h and the
// file systems' own headers).
bool EstTypeReseau(long type) {
  // f_type is signed on common platforms; the unsigned cast lets values with the high bit set,
  // such as 0xFF534D42, match where long has 32 bits.
  switch (static_cast<unsigned long>(type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564CUL:      // NCP
    case 0x73757245UL:  // CODA
    case 0x5346414FUL:  // AFS
    case 0x6B414653UL:  // kAFS
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // CEPH
      return true;
    default:
      return false;
  }
}

constexpr unsigned long kFuse = 0x65735546UL;

// For a FUSE mount, the sub-type in the mount table tells sshfs and the like
// from local FUSE file systems (ntfs-3g, ...).
bool EstFuseReseau(const QString& dossier) {
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QString meilleurPoint;
  QString meilleurType;
  const QString chemin = QDir::cleanPath(dossier);
  while (!table.atEnd()) {
    const QString ligne = QString::fromUtf8(table.readLine()).trimmed();
    const QStringList champs = ligne.split(u' ');
    // The number of optional fields before the "-" varies, so the type is located from that
    // separator: it is the field right after it. The mount point sits at the fixed index 4.
    const int separateur = champs.indexOf(QStringLiteral("-"));
    if (champs.size() < 5 || separateur < 0 || separateur + 1 >= champs.size()) continue;
    const QString point = champs.at(4);
    // The added slash makes /mnt/a cover /mnt/a/x but not /mnt/ab.
    const bool couvre = chemin == point || point == u"/" || chemin.startsWith(point + u'/');
    // The longest covering mount point wins: for /home/u/d/x, a mount on /home/u/d beats "/". On
    // equal length the later line wins, as a later mount hides the one beneath it.
    if (couvre && point.size() >= meilleurPoint.size()) {
      meilleurPoint = point;
      meilleurType = champs.at(separateur + 1);
    }
  }
  static const QStringList typesReseau = {
      QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"),
      QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.davfs"),
      QStringLiteral("davfs")};
  return typesReseau.contains(meilleurType);
}

bool SondeSystemeFichiers(const QString& dossier) {
  if (dossier.startsWith(u"//") || dossier.startsWith(u"\\\\")) return true;  // a share named as on Windows
  QFileInfo info(dossier);
  QString existant = info.absoluteFilePath();
  // statfs needs an existing path, so the probe climbs to the nearest existing parent; the root is
  // its own parent, which ends the loop.
  while (!existant.isEmpty() && !QFileInfo::exists(existant)) {
    const QString parent = QFileInfo(existant).absolutePath();
    if (parent == existant) break;
    existant = parent;
  }
  struct statfs fs {};
  // A folder that cannot be examined counts as local.
  if (statfs(QFile::encodeName(existant).constData(), &fs) != 0) return false;
  if (EstTypeReseau(fs.f_type)) return true;
  if (static_cast<unsigned long>(fs.f_type) == kFuse) return EstFuseReseau(existant);
  return false;
}

}  // namespace

QString Variable(const QString& nom) {
  const QByteArray cle = nom.toLocal8Bit();
  // Tests whether the variable is set, not whether it has content: one set to an empty value is
  // returned empty, without the equivalent.
  if (qEnvironmentVariableIsSet(cle.constData())) return qEnvironmentVariable(cle.constData());
  return Equivalent(nom);
}

QString AppData() { return Variable(QStringLiteral("APPDATA")); }
QString AllUsersProfile() { return Variable(QStringLiteral("ALLUSERSPROFILE")); }
QString ProgramData() { return Variable(QStringLiteral("ProgramData")); }
QString ProgramFiles() { return Variable(QStringLiteral("PROGRAMFILES")); }
QString Temp() { return Variable(QStringLiteral("TEMP")); }
QString UserName() { return Variable(QStringLiteral("USERNAME")); }
QString ComputerName() { return Variable(QStringLiteral("COMPUTERNAME")); }
QString SessionName() { return Variable(QStringLiteral("SESSIONNAME")); }

QString CheminInitial() {
  QString dossierProgramme = QCoreApplication::applicationDirPath();
  if (dossierProgramme.isEmpty()) {
    // Without an application object Qt gives no folder, so the link to the running executable is
    // followed instead.
    dossierProgramme = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
  }
  // An executable in /usr/bin leads to /usr/share/brennix.
  const QString partage = QDir::cleanPath(dossierProgramme + u"/../share/brennix");
  if (QFileInfo(partage).isDir()) return partage;
  return QDir::cleanPath(dossierProgramme);
}

bool EstDossierReseau(const QString& dossier) {
  // The condition tests whether a function is installed, not its answer; once installed, it
  // decides alone.
  if (const auto& testeur = TesteurReseau()) return testeur(dossier);
  return SondeSystemeFichiers(dossier);
}

void DefinirTesteurReseau(std::function<bool(const QString&)> testeur) {
  TesteurReseau() = std::move(testeur);
}

}  // namespace Environnement
