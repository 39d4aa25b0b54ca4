/*
 * Prepares the mails and postal letters of a campaign from a template and the text lines that
 * describe the recipients. For mails, Corps cuts the template, Adresse, Contact and Noms read the
 * line, and Fusionner fills in the body; LigneEnCours and AvecIssue then produce the log text of
 * the sending. For letters, LireCourrier reads the whole line at once, and its result feeds either
 * the HTML merge or the word-processor document. In both cases a contact number of 0 or more
 * selects the merge by contact, and -1 the filling by hand.
 */
#include "sales/ExecutionCampagne.h"

#include "core/FusionDocuments.h"
#include "core/Systeme.h"
#include "core/TraitementChaines.h"
#include "platform/traitementtexte/DocumentTx.h"

#include <QDateTime>

namespace ExecutionCampagne {

QString Corps(const QString& modele) {
  QString corps = modele;
  // The spellings are tried in this order and the first one found wins, even if another stands
  // earlier in the text. Without an opening tag nothing is cut at the start.
  for (const char* ouverture : {"<BODY>", "<body>", "<Body>"}) {
    const qsizetype position = corps.indexOf(QLatin1String(ouverture));
    if (position >= 0) {
      corps = corps.mid(position);
      break;
    }
  }
  // Searched in the text already cut, so a closing tag standing before the opening one no longer
  // counts.
  for (const char* fermeture : {"</BODY>", "</body>", "</Body>"}) {
    const qsizetype position = corps.indexOf(QLatin1String(fermeture));
    if (position >= 0) {
      corps = corps.left(position + qsizetype(qstrlen(fermeture)));
      break;
    }
  }
  return corps;
}

QString Adresse(const QString& ligne) {
  const qsizetype ouverture = ligne.lastIndexOf(u'(');
  if (ouverture < 0) return QString();
  const qsizetype fermeture = ligne.indexOf(u')', ouverture);
  // Without a closing ")" the rest of the line is taken.
  return (fermeture < 0 ? ligne.mid(ouverture + 1) : ligne.mid(ouverture + 1, fermeture - ouverture - 1)).trimmed();
}

qint64 Contact(const QString& ligne) {
  const qsizetype crochet = ligne.lastIndexOf(u'[');
  if (crochet < 0) return -1;
  return qint64(TraitementChaines::ValeurEnTete(ligne.mid(crochet + 1)));
}

std::pair<QString, QString> Noms(const QString& ligne, const QString& prenomPrecedent) {
  const QString partie = ligne.section(u',', 0, 0).trimmed();
  // Only the first blank cuts: "A B C" gives the first name "A" and the name "B C".
  const qsizetype blanc = partie.indexOf(u' ');
  if (blanc < 0) return {prenomPrecedent, partie};
  return {partie.left(blanc), partie.mid(blanc + 1).trimmed()};
}

QString Fusionner(const QString& corps, qint64 numContact, const QString& nom, const QString& adresse) {
  // FusionnerHtml gets the contact here and -1 at the end of the function, where the tokens have
  // already been replaced by hand.
  if (numContact >= 0) return FusionDocuments::FusionnerHtml(corps, -1, qint32(numContact), 0);
  QString texte = corps;
  const auto remplacer = [&texte](const char* jeton, const QString& valeur) {
    // Values are escaped here, after any change of case by the caller; upper-casing an escaped
    // name would also alter its entities.
    texte.replace(QLatin1String(jeton), valeur.toHtmlEscaped());
  };
  remplacer("#nom#", nom);
  remplacer("#nommaj#", nom.toUpper());
  remplacer("#prenom#", QString());
  // Tokens with no known value are replaced by nothing, so that they do not show in the mail.
  remplacer("#titre#", QString());
  remplacer("#adresse1#", adresse);
  remplacer("#adresse2#", QString());
  remplacer("#cp#", QString());
  remplacer("#ville#", QString());
  return FusionDocuments::FusionnerHtml(texte, -1, -1, 0);
}

QString Expediteur(const QString& raisonSociale, const QString& adresse) {
  QString nom = raisonSociale;
  for (const QChar c : {QChar(u'<'), QChar(u'>'), QChar(u'\r'), QChar(u'\n')}) nom.remove(c);
  return nom + u'<' + adresse + u'>';
}

QString AdresseExpediteur(const QString& boite, const QString& emailSociete, const QString& monEmail) {
  if (boite.contains(u'@')) return boite;
  return emailSociete.isEmpty() ? monEmail : emailSociete;
}

QString LigneIssue(const QDateTime& instant, bool reussi) {
  return instant.toString(QStringLiteral("HH:mm:ss")) +
         (reussi ? QStringLiteral(" : Envoi réussi") : QStringLiteral(" : Echec d envoi"));
}

namespace {
// Shared by the function that writes the mark and the two that look for it. Changing it would
// leave marks already stored in entries unrecognized.
const QString kEnCours = QStringLiteral(" : Envoi en cours");
}  // namespace

QString LigneEnCours(const QDateTime& instant) { return instant.toString(QStringLiteral("HH:mm:ss")) + kEnCours; }

bool EstEnCours(const QString& detail) {
  // Line ends and blanks after the mark are ignored, but any other text after it means that the
  // sending is no longer pending.
  QString texte = detail;
  while (texte.endsWith(u'\n') || texte.endsWith(u'\r') || texte.endsWith(u' ')) texte.chop(1);
  return texte.endsWith(kEnCours);
}

QString AvecIssue(const QString& detail, const QString& ligneIssue) {
  if (EstEnCours(detail)) {
    const qsizetype fin = detail.lastIndexOf(kEnCours);
    // Finds the start of the mark's line so that its time goes too: "Texte", a line end and
    // "10:00:00 : Envoi en cours" keep "Texte" and the line end, then get the outcome. If the mark
    // is on the first line, debut is -1 and the outcome replaces the whole entry.
    const qsizetype debut = detail.lastIndexOf(u'\n', fin);
    return detail.left(debut + 1) + ligneIssue;
  }
  return detail + QStringLiteral("\r\n") + ligneIssue;
}

// --- Postal letters ---------------------------------------------------------

bool EstLettre(const NoeudCourrier& noeud) { return noeud.coche && noeud.feuille && noeud.texte.contains(u'('); }

namespace {
QString Date(const QDate& jour) { return jour.toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

DestinataireCourrier LireCourrier(const QString& ligne, const QString& prenomPrecedent) {
  DestinataireCourrier d;
  const qsizetype crochet = ligne.indexOf(u'[');
  if (crochet >= 0) d.contact = qint64(TraitementChaines::ValeurEnTete(ligne.mid(crochet + 1)));
  QString texte = ligne;
  // Makes the opening bracket a separator like the others: "A B (R1 - R2 - 75001 - V)" gives the
  // names, two address lines, the postcode and the town. Pieces are read by their place, so an
  // empty one must keep its separators.
  texte.replace(QStringLiteral(" ("), QStringLiteral(" - "));
  const QStringList parties = texte.split(QStringLiteral(" - "));
  const auto partie = [&parties](int n) { return n < parties.size() ? parties.at(n) : QString(); };
  std::tie(d.prenom, d.nom) = Noms(partie(0), prenomPrecedent);
  d.adresse1 = partie(1);
  d.adresse2 = partie(2);
  d.cp = partie(3);
  d.ville = partie(4).remove(u')');
  // Left unset rather than empty when the piece is missing, because FusionnerLettreHtml treats the
  // two differently.
  if (parties.size() > 5) d.raisonSociale = partie(5).remove(u')');
  return d;
}

QString TexteLettreHtml(const QString& modele) {
  // Upper case serves the search alone; the letter is cut from the template as written.
  const qsizetype debut = modele.toUpper().indexOf(QStringLiteral("<HTML>"));
  return debut < 0 ? modele : QStringLiteral("  ") + modele.mid(debut);
}

QString FusionnerLettreHtml(const QString& lettre, const DestinataireCourrier& d, const QDate& jour) {
  if (d.contact >= 0) return FusionDocuments::FusionnerHtml(lettre, -1, qint32(d.contact), 0);
  QString texte = lettre;
  const auto remplacer = [&texte](const char* jeton, const QString& valeur) {
    texte.replace(QLatin1String(jeton), valeur.toHtmlEscaped());
  };
  remplacer("#nom#", d.nom);
  remplacer("#nommaj#", d.nom.toUpper());
  remplacer("#prenom#", d.prenom);
  remplacer("#adresse1#", d.adresse1);
  remplacer("#adresse2#", d.adresse2);
  remplacer("#cp#", d.cp);
  remplacer("#ville#", d.ville);
  remplacer("#date#", Date(jour));
  remplacer("#fonction#", QString());
  remplacer("#pays#", QString());
  // An unknown company leaves its token in the letter, whereas a known but empty one erases it.
  if (d.raisonSociale) remplacer("#raisonsociale#", *d.raisonSociale);
  return texte;
}

QStringList PageCourrier(const QString& modele, const QList<NoeudCourrier>& noeuds, const QDate& jour, QString* prenom,
                         QString* nom) {
  QStringList lignes;
  const qsizetype nombre = noeuds.size();
  for (qsizetype i = 0; i < nombre; ++i) {
    if (!EstLettre(noeuds.at(i))) continue;
    // The first name found is passed on to the next letter through *prenom, so both pointers must
    // be valid and *prenom must be set by the caller.
    const DestinataireCourrier d = LireCourrier(noeuds.at(i).texte, *prenom);
    *prenom = d.prenom;
    *nom = d.nom;
    // Encoding comes after the merge so that the recipient's values are encoded along with the
    // template. The page break is added apart, as plain HTML.
    lignes << Systeme::EncoderEntites(FusionnerLettreHtml(TexteLettreHtml(modele), d, jour));
    // The test looks at the tree's nodes, not at the letters: with three nodes and only the second
    // ticked, the result is one letter followed by a break.
    if (i + 1 < nombre) lignes << kSautDePage;
  }
  return lignes;
}

// The values are not escaped as they are for HTML, since they become fields of a word-processor
// document.
QList<std::pair<QString, QString>> VariablesLettre(const DestinataireCourrier& d, const QDate& jour) {
  return {{QStringLiteral("#nom#"), d.nom},         {QStringLiteral("#nommaj#"), d.nom.toUpper()},
          {QStringLiteral("#prenom#"), d.prenom},   {QStringLiteral("#adresse1#"), d.adresse1},
          {QStringLiteral("#adresse2#"), d.adresse2}, {QStringLiteral("#cp#"), d.cp},
          {QStringLiteral("#ville#"), d.ville},     {QStringLiteral("#date#"), Date(jour)},
          {QStringLiteral("#fonction#"), QString()}, {QStringLiteral("#pays#"), QString()}};
}

bool PreparerLettreTx(const QByteArray& modeleRtf, const DestinataireCourrier& d, const QDate& jour, DocumentTx& lettre) {
  if (d.contact >= 0) {
    // With a contact, the merge works on the RTF text before it is loaded. Without one, the order
    // is reversed: the fields are set in the document, so the template must be loaded first.
    const QString fusionne = FusionDocuments::FusionnerRtf(QString::fromUtf8(modeleRtf), -1, qint32(d.contact), 0);
    return lettre.LoadFromMemory(fusionne.toUtf8(), Tx::FormatRtf, false);
  }
  if (!lettre.LoadFromMemory(modeleRtf, Tx::FormatRtf, false)) return false;
  for (const auto& [nom, valeur] : VariablesLettre(d, jour)) FusionDocuments::DefinirVariable(lettre, nom, valeur);
  return true;
}

}  // namespace ExecutionCampagne
