/*
 * Turns lines of HTML into a file of the private temporary folder and opens its print preview.
 * Imprimer runs the whole path: ChoisirFichier finds a usable name, Octets encodes the lines
 * through AjouterLigne, Ecrire replaces the file, and MontrerApercu waits for the page. Echapper
 * is not part of that path: callers apply it to their data before they build the lines, as the
 * encoding leaves &, < and > untouched.
 */
#include "core/PageImprimee.h"

#include "core/Chemins.h"
#include "core/ImpressionHtml.h"
#include "core/MessageBox.h"
#include "platform/FichiersVerrouilles.h"

#include <QSaveFile>
#include <algorithm>

namespace PageImprimee {

Reglages& Reglages::Courants() {
  static Reglages reglages;
  return reglages;
}

QString Echapper(const QString& texte) {
  // Most texts hold none of the three: they are given back as they are.
  const auto special = [](QChar c) { return c == u'&' || c == u'<' || c == u'>'; };
  if (std::none_of(texte.cbegin(), texte.cend(), special)) return texte;
  QString sortie;
  sortie.reserve(texte.size() + 16);
  // One pass over the source, so the ampersand of an entity just written is not escaped a second
  // time.
  for (const QChar c : texte) {
    if (c == u'&')
      sortie += QStringLiteral("&amp;");
    else if (c == u'<')
      sortie += QStringLiteral("&lt;");
    else if (c == u'>')
      sortie += QStringLiteral("&gt;");
    else
      sortie += c;
  }
  return sortie;
}

QString ChoisirFichier() {
  const QString dossier = Chemins::DossierTemporairePrive();
  if (dossier.isEmpty()) return QString();
  for (const char* nom : {"/Brennix.html", "/Brennix2.html"}) {
    const QString fichier = dossier + QLatin1String(nom);
    if (FichiersVerrouilles::Supprimer(fichier)) return fichier;
  }
  const QString dernier = dossier + QStringLiteral("/Brennix3.html");
  (void)FichiersVerrouilles::Supprimer(dernier);
  // Returned even when its old copy could not be deleted; Ecrire then finds out whether it can be
  // replaced.
  return dernier;
}

namespace {

// The ASCII characters as they are.
void AjouterAscii(QByteArray& octets, const char16_t* debut, qsizetype nombre) {
  // Two neighbouring characters beyond ASCII have no run between them, hence a count of 0.
  if (nombre <= 0) return;
  const qsizetype ancienne = octets.size();
  octets.resize(ancienne + nombre);
  // The pointer is taken after the resize, which may move the buffer.
  char* cible = octets.data() + ancienne;
  for (qsizetype i = 0; i < nombre; ++i) cible[i] = char(debut[i]);
}

}  // namespace

void AjouterLigne(QByteArray& octets, QStringView ligne) {
  const char16_t* texte = reinterpret_cast<const char16_t*>(ligne.utf16());
  const qsizetype longueur = ligne.size();
  // debut marks the start of the ASCII run not yet copied. For "aéb", the run "a" is copied on
  // reaching é, then reference 233 is written, and "b" is copied after the loop.
  qsizetype debut = 0;
  qsizetype i = 0;
  while (i < longueur) {
    const char16_t c = texte[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    AjouterAscii(octets, texte + debut, i - debut);
    // A pair of surrogates is one character; a lone one is not a
    // character and is written as the replacement character.
    char32_t code = QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c);
    qsizetype pas = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < longueur && QChar::isLowSurrogate(texte[i + 1])) {
      // The pair D83D DE00 gives 128512, one reference for two units, hence the step of 2.
      code = QChar::surrogateToUcs4(c, texte[i + 1]);
      pas = 2;
    }
    octets += "&#" + QByteArray::number(quint32(code)) + ';';
    i += pas;
    debut = i;
  }
  AjouterAscii(octets, texte + debut, longueur - debut);
  octets += "\r\n";
}

QByteArray Octets(const QStringList& lignes) {
  qsizetype taille = 0;
  // One byte per unit plus CR LF: exact for ASCII lines, a first estimate for others, whose
  // references take more.
  for (const QString& ligne : lignes) taille += ligne.size() + 2;
  QByteArray octets;
  octets.reserve(taille);
  for (const QString& ligne : lignes) AjouterLigne(octets, ligne);
  return octets;
}

bool Ecrire(const QString& chemin, const QStringList& lignes) { return Ecrire(chemin, Octets(lignes)); }

bool Ecrire(const QString& chemin, const QByteArray& octets) {
  QSaveFile fichier(chemin);
  // A short write stops before commit, and QSaveFile then drops its temporary file, leaving the
  // old one in place.
  return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size() && fichier.commit();
}

bool MontrerApercu(const QString& chemin, QWidget* parent) {
  if (ImpressionHtml::AttendreEtAfficherApercu(chemin, parent, Reglages::Courants().delaiMs)) return true;
  AfficherMessage(kMessageConstitution, 0);
  return false;
}

QString Imprimer(const QStringList& lignes, QWidget* parent) {
  const QString fichier = ChoisirFichier();
  if (fichier.isEmpty() || !Ecrire(fichier, lignes)) {
    // A refused private folder writes nothing; the user is told of the page
    // that could not be made there.
    AfficherMessage(kMessageEcriture + (fichier.isEmpty() ? Chemins::NomDossierTemporairePrive() + QStringLiteral("/Brennix.html") : fichier), 0);
    return QString();
  }
  // A failed preview has already been reported and does not change the result: the file exists, so
  // its path is returned.
  MontrerApercu(fichier, parent);
  return fichier;
}

}  // namespace PageImprimee
