/*
 * Works out which installed program opens a type of file and with which arguments.
 * CommandeAssociee follows a chain: extension to MIME type, type to desktop entry, entry to its
 * Exec text, and that text to a program and its arguments; a step that finds nothing ends the
 * search. ArgumentsExec does the last part in a fixed order: value escapes first, then cutting
 * into arguments, then field codes. Because the document is put in after the cutting, a path with
 * blanks or quotes stays one argument.
 */
#include "core/ApplicationsBureau.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace ApplicationsBureau {

namespace {

constexpr int kAttenteRequeteMs = 10000;

QString TypeDeFichier(const QString& extension) {
  const QString suffixe = extension.startsWith(u'.') ? extension : u'.' + extension;
  // The name "x.pdf" is made up and need not exist, since only the extension is matched. The
  // default type, given for an unknown extension, is treated as no type.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + suffixe, QMimeDatabase::MatchExtension);
  return type.isValid() && !type.isDefault() ? type.name() : QString();
}

// Desktop entry id of the type's default application ("x.desktop"), or empty.
QString ApplicationParDefaut(const QString& typeMime) {
  QProcess requete;
  requete.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), typeMime});
  // Also reached when xdg-mime is not installed, as the wait then fails at once. After the kill,
  // the second wait lets the process end before its QProcess object is destroyed.
  if (!requete.waitForFinished(kAttenteRequeteMs) || requete.exitStatus() != QProcess::NormalExit) {
    requete.kill();
    requete.waitForFinished();
    return QString();
  }
  const QString reponse = QString::fromUtf8(requete.readAllStandardOutput()).section(u'\n', 0, 0);
  // Should the answer list several entries separated by semicolons, the first is kept.
  return reponse.section(u';', 0, 0).trimmed();
}

// Value of the Exec key of the [Desktop Entry] group, string escapes undone.
QString ValeurExec(const QString& fichierEntree) {
  QFile fichier(fichierEntree);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  bool dansEntree = false;
  for (const QByteArray& brute : fichier.readAll().split('\n')) {
    const QString ligne = QString::fromUtf8(brute).trimmed();
    if (ligne.startsWith(u'[')) {
      // Other groups, such as those of the desktop actions, can have an Exec key of their own,
      // which must not be taken for the main one.
      dansEntree = ligne == u"[Desktop Entry]";
    } else if (dansEntree && ligne.startsWith(u"Exec")) {
      const qsizetype egal = ligne.indexOf(u'=');
      // The whole key is compared, so a longer key that merely begins with "Exec" is passed over,
      // while blanks around the equals sign are accepted.
      if (egal > 0 && ligne.left(egal).trimmed() == u"Exec") return ligne.mid(egal + 1).trimmed();
    }
  }
  return QString();
}

// First of two layers of escaping: a quoted "\\$x" in the entry becomes "\$x" here, and
// DecouperArguments then reads it as $x. An unknown escape keeps its backslash, as does a lone one
// at the end.
QString SansEchappementsDeValeur(const QString& valeur) {
  QString texte;
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c != u'\\' || i + 1 == valeur.size()) {
      texte += c;
      continue;
    }
    const QChar suivant = valeur.at(++i);
    if (suivant == u's') texte += u' ';
    else if (suivant == u'n') texte += u'\n';
    else if (suivant == u't') texte += u'\t';
    else if (suivant == u'r') texte += u'\r';
    else if (suivant == u'\\') texte += u'\\';
    else texte += QString(c) + suivant;
  }
  return texte;
}

// Cuts the command line at blanks outside double quotes; inside quotes a
// backslash takes the next of " ` $ \ literally.
QStringList DecouperArguments(const QString& ligne) {
  QStringList arguments;
  QString courant;
  // Tells an empty quoted argument from no argument: "" between blanks gives an empty argument,
  // whereas two blanks in a row give none. Pieces that touch are joined, so a"b c"d is the single
  // argument ab cd.
  bool entame = false;
  bool entreGuillemets = false;
  for (qsizetype i = 0; i < ligne.size(); ++i) {
    const QChar c = ligne.at(i);
    if (entreGuillemets) {
      if (c == u'"') {
        entreGuillemets = false;
      } else if (c == u'\\' && i + 1 < ligne.size() && QStringView(u"\"`$\\").contains(ligne.at(i + 1))) {
        courant += ligne.at(++i);
      } else {
        courant += c;
      }
    } else if (c == u'"') {
      entreGuillemets = entame = true;
    } else if (c == u' ' || c == u'\t') {
      if (entame) arguments << courant;
      courant.clear();
      entame = false;
    } else {
      courant += c;
      entame = true;
    }
  }
  // Takes the last argument, which no blank follows; an unclosed quote runs up to here.
  if (entame) arguments << courant;
  return arguments;
}

// One argument with its field codes replaced, and what it was made of, so that ArgumentsExec can
// tell an argument emptied by its codes from one that was written empty.
struct Expansion {
  QString argument;
  bool aDesChamps = false;
  bool aUnChampFichier = false;
  bool aDuTexte = false;
};

Expansion DevelopperChamps(const QString& argument, const QString& document) {
  Expansion resultat;
  for (qsizetype i = 0; i < argument.size(); ++i) {
    // A percent sign at the very end has no code after it and stays as text.
    if (argument.at(i) != u'%' || i + 1 == argument.size()) {
      resultat.argument += argument.at(i);
      resultat.aDuTexte = true;
      continue;
    }
    const QChar code = argument.at(++i);
    if (code == u'%') {
      resultat.argument += u'%';
      resultat.aDuTexte = true;
      continue;
    }
    // Codes other than the four of the file vanish: "%i" alone ends empty and is dropped by the
    // caller, while "--icon=%i" stays as "--icon=".
    resultat.aDesChamps = true;
    if (QStringView(u"fFuU").contains(code)) {
      resultat.argument += document;
      resultat.aUnChampFichier = true;
    }
  }
  return resultat;
}

}  // namespace

QStringList ArgumentsExec(const QString& exec, const QString& document) {
  QStringList arguments;
  bool documentPlace = false;
  for (const QString& brut : DecouperArguments(SansEchappementsDeValeur(exec))) {
    const Expansion expansion = DevelopperChamps(brut, document);
    documentPlace = documentPlace || expansion.aUnChampFichier;
    // A field code standing alone that expands to nothing leaves no argument.
    if (expansion.argument.isEmpty() && expansion.aDesChamps && !expansion.aDuTexte) continue;
    arguments << expansion.argument;
  }
  // Without an argument there is no program to hand the document to, so the list stays empty and
  // CommandeAssociee finds nothing.
  if (!documentPlace && !document.isEmpty() && !arguments.isEmpty()) arguments << document;
  return arguments;
}

std::optional<Commande> CommandeAssociee(const QString& extension, const QString& document) {
  const QString type = TypeDeFichier(extension);
  if (type.isEmpty()) return std::nullopt;
  const QString application = ApplicationParDefaut(type);
  if (application.isEmpty()) return std::nullopt;
  const QString entree = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, application);
  if (entree.isEmpty()) return std::nullopt;
  QStringList arguments = ArgumentsExec(ValeurExec(entree), document);
  // An entry without a usable Exec text ends here; takeFirst needs a list that is not empty.
  if (arguments.isEmpty()) return std::nullopt;
  const QString nom = arguments.takeFirst();
  // A full path is only checked for being executable; a bare name is searched for in the
  // directories of PATH.
  const QString programme = QFileInfo(nom).isAbsolute() ? (QFileInfo(nom).isExecutable() ? nom : QString())
                                                         : QStandardPaths::findExecutable(nom);
  if (programme.isEmpty()) return std::nullopt;
  return Commande{programme, arguments};
}

}  // namespace ApplicationsBureau
