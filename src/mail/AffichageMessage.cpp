/*
 * Loads a message, a note or a company and builds the HTML pages and plain texts that present
 * them. The readers return nothing when the query fails or the row is missing; the page builders
 * work on the loaded structures and do not touch the database. Texts from the database pass
 * through Echapper before they join the markup. CorpsMessage does the most work: it goes through
 * the content line by line and turns attachment lines into links to files found on disk.
 */
#include "mail/AffichageMessage.h"

#include "core/Base.h"
#include "core/Formats.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Messagerie {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBr = QStringLiteral("<br>");

// A name from a mail that may only name a file inside a folder: no folder
// part, no parent, no control character.
bool EstNomSimple(const QString& nom) {
  if (nom.isEmpty() || nom == u"." || nom == u"..") return false;
  for (const QChar c : nom) {
    // A colon would name a drive or an alternate stream on Windows.
    if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) return false;
  }
  return true;
}

// The file an attachment line names, or nothing.
std::optional<QFileInfo> FichierJoint(const QString& nom, qint64 num, const DossiersPieces& dossiers) {
  if (!EstNomSimple(nom)) return std::nullopt;
  // Three places are tried in turn. For message 12 and "mon_cv.pdf": "mon_cv.pdf" in the emails
  // folder, then "EMail12_mon_cv.pdf" and "EMail12_mon cv.pdf" in the temp folder. Only the
  // underscores of the name become blanks, not the one that ends the prefix.
  const QString prefixe = QStringLiteral("/EMail") + QString::number(num) + u'_';
  QString chemin = dossiers.emails + u'/' + nom;
  if (!QFileInfo(chemin).isFile()) chemin = dossiers.temp + prefixe + nom;
  if (!QFileInfo(chemin).isFile()) chemin = dossiers.temp + prefixe + QString(nom).replace(u'_', u' ');
  // The whole path is tested, so a "=" in a folder's name refuses the file as well.
  if (chemin.contains(u'=')) return std::nullopt;
  const QFileInfo info(chemin);
  if (!info.isFile()) return std::nullopt;
  return info;
}

QString LienJoint(const QFileInfo& fichier, qint64 num) {
  // The reader sees the name without the storage prefix: "EMail12_devis.pdf" is shown as
  // "devis.pdf".
  QString nomAffiche = fichier.fileName();
  nomAffiche.remove(QStringLiteral("EMail") + QString::number(num) + u'_');
  // The quote that delimits the attribute cannot occur in it.
  const QString adresse =
      QUrl::fromLocalFile(fichier.absoluteFilePath()).toString(QUrl::FullyEncoded).replace(u'\'', QStringLiteral("%27"));
  // The size is a whole division by 1000: 12500 bytes show as 12 Ko, and fewer than 1000 as 0 Ko.
  return QStringLiteral("Document joint : <A href='") + Echapper(adresse) + QStringLiteral("' target='_blank'>") +
         Echapper(nomAffiche) + QStringLiteral("</a><font size=1> ") + QString::number(fichier.size() / 1000) +
         QStringLiteral(" Ko</font>");
}

// Works on finished HTML, since some patterns contain tags. The pairs apply in table order, each
// to the result of the one before, and match anywhere in the text, not only at the start of a
// line.
void Souligner(QString& html) {
  static const std::pair<const char*, const char*> kEtiquettes[] = {
      {"Objet :", "<b>Objet :</b>"}, {"Subject:", "<b>Subject:</b>"}, {"De :", "<b>De :</b>"},
      {"A :", "<b>A :</b>"},         {"à=80 :", "<b>A :</b>"},         {"To:", "<b>To:</b>"},
      {"Sent:", "<b>Sent:</b>"},     {"Envoyé :", "<b>Envoyé :</b>"}, {"From:", "<b>From:</b>"},
      {"<br>o7", "<br>-"},           {"<br> <br>", "<br>"},           {"<br>----", "<br><br>----"}};
  for (const auto& [avant, apres] : kEtiquettes)
    html.replace(QString::fromUtf8(avant), QString::fromUtf8(apres), Qt::CaseSensitive);
}

}  // namespace

std::optional<MessageLu> LireMessage(Base& base, qint64 num) {
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc, DateHeure, Sujet, Contenu, nomExpediteur, EmailExpediteur, NomDestinataire, "
                     "EmailDestinataire, Vu FROM Messages WHERE Num = ?"),
      {num});
  if (!ligne.EstOuvert() || ligne.Erreur().EstErreur() || ligne.EstFin()) return std::nullopt;
  MessageLu m;
  m.num = ligne.Entier(QStringLiteral("Num"));
  m.numSoc = ligne.Entier(QStringLiteral("NumSoc"));
  m.dateHeure = ligne.Texte(QStringLiteral("DateHeure"));
  m.sujet = ligne.Texte(QStringLiteral("Sujet"));
  m.contenu = ligne.Texte(QStringLiteral("Contenu"));
  m.nomExpediteur = ligne.Texte(QStringLiteral("nomExpediteur"));
  m.emailExpediteur = ligne.Texte(QStringLiteral("EmailExpediteur"));
  m.nomDestinataire = ligne.Texte(QStringLiteral("NomDestinataire"));
  m.emailDestinataire = ligne.Texte(QStringLiteral("EmailDestinataire"));
  // Kept apart from the text because EstAutreBoite answers false for a null recipient but compares
  // an empty one.
  m.destinataireNul = ligne.EstNul(QStringLiteral("EmailDestinataire"));
  m.vu = ligne.Texte(QStringLiteral("Vu"));
  return m;
}

std::optional<NoteLue> LireNote(Base& base, qint64 num) {
  // The test on NumSoc belongs to the join: in the WHERE clause it would drop notes without a
  // company, which must still be readable.
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT e.Num, e.NumSoc, e.DateEvenement, e.Utilisateur, e.Detail, s.RaisonSociale FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc AND e.NumSoc >= 1 WHERE e.Num = ?"),
      {num});
  if (!ligne.EstOuvert() || ligne.Erreur().EstErreur() || ligne.EstFin()) return std::nullopt;
  NoteLue n;
  n.num = ligne.Entier(QStringLiteral("Num"));
  n.numSoc = ligne.Entier(QStringLiteral("NumSoc"));
  n.dateEvenement = ligne.Texte(QStringLiteral("DateEvenement"));
  n.utilisateur = ligne.Texte(QStringLiteral("Utilisateur"));
  n.detail = ligne.Texte(QStringLiteral("Detail"));
  n.raisonSociale = ligne.Texte(QStringLiteral("RaisonSociale"));
  return n;
}

std::optional<SocieteLue> LireSociete(Base& base, qint64 num) {
  // Numbers below 1 stand for no company, so no query is made.
  if (num < 1) return std::nullopt;
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT RaisonSociale, Adresse1, CP, Ville FROM Societes WHERE Num = ?"), {num});
  if (!ligne.EstOuvert() || ligne.Erreur().EstErreur() || ligne.EstFin()) return std::nullopt;
  // Read by position: the order of the SELECT must stay that of the structure's fields.
  return SocieteLue{ligne.Texte(0), ligne.Texte(1), ligne.Texte(2), ligne.Texte(3)};
}

// True when the recipient is none of the given boxes. Empty entries are skipped, so with no usable
// box a message with a non-null recipient counts as another box's.
bool EstAutreBoite(const MessageLu& message, const QStringList& boites) {
  if (message.destinataireNul) return false;
  for (const QString& boite : boites) {
    if (!boite.isEmpty() && message.emailDestinataire.compare(boite, Qt::CaseInsensitive) == 0) return false;
  }
  return true;
}

// One pass over the characters keeps the "&" of an entity just written from being escaped again.
// Both quotes are covered, so the result also fits inside a quoted attribute, as LienJoint needs.
// Line breaks pass unchanged and are left to the callers.
QString Echapper(const QString& texte) {
  QString sortie;
  sortie.reserve(texte.size() + 16);
  for (const QChar c : texte) {
    switch (c.unicode()) {
      case u'&': sortie += QStringLiteral("&amp;"); break;
      case u'<': sortie += QStringLiteral("&lt;"); break;
      case u'>': sortie += QStringLiteral("&gt;"); break;
      case u'"': sortie += QStringLiteral("&quot;"); break;
      case u'\'': sortie += QStringLiteral("&#39;"); break;
      default: sortie += c;
    }
  }
  return sortie;
}

QString PageAutreBoite(const QString& nomDestinataire) {
  return QStringLiteral("<html><br><br><center><font face=arial color=grey>Email destiné à ") + Echapper(nomDestinataire) +
         QStringLiteral("</font></center></html>");
}

QString CorpsMessage(const QString& contenu, qint64 num, const DossiersPieces& dossiers) {
  QString texte = contenu;
  // These two characters are what the UTF-8 bytes of "é" look like when read as a one-byte Western
  // encoding.
  texte.replace(QStringLiteral("Ã©"), QStringLiteral("é"));
  const QStringList lignes = texte.split(kCrLf);
  QString html;
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    // The tests and the file name use the raw line, the output the escaped one: a file name with
    // "&" or a quote would not be found on disk once escaped.
    const QString& brute = lignes.at(i);
    QString ligne = Echapper(brute);
    if (brute.startsWith(QStringLiteral("PJ="))) {
      // When no file is found, the line stays visible as ordinary escaped text.
      if (const std::optional<QFileInfo> fichier = FichierJoint(brute.mid(3), num, dossiers)) {
        ligne = LienJoint(*fichier, num);
        // Only the last of a run of attachments gets a second break, which leaves a blank line
        // between the links and the text.
        const bool suivantePJ = i + 1 < lignes.size() && lignes.at(i + 1).contains(QStringLiteral("PJ="));
        if (!suivantePJ) ligne += kBr;
      }
    }
    // The header of a quoted mail opens a rule and a new font, placed before the line itself. The
    // first two lines are exempt, as i counts from 0.
    if (i > 1 && (brute.startsWith(QStringLiteral("De : ")) || brute.startsWith(QStringLiteral("From:"))))
      html += QStringLiteral("<hr><font face=arial color=0>");
    // A line that refers to an embedded image by its content identifier shows no text, but still
    // adds its line break below.
    if (brute.contains(QStringLiteral("cid:"))) ligne.clear();
    // A final "=" is the soft line break of quoted-printable text: "Bonj=" followed by "our" must
    // read "Bonjour", so the sign goes and no break is added. Other lines end with a break, and a
    // lone line feed inside them becomes one too.
    if (!ligne.endsWith(u'=')) {
      html += QString(ligne).replace(u'\n', kBr) + kBr;
    } else {
      html += ligne.left(ligne.size() - 1);
    }
    // The subject closes the quoted header, so the font ends after this line. The test starts at
    // the seventh line, which spares a subject near the top.
    if (i > 5 && (brute.startsWith(QStringLiteral("Subject")) || brute.startsWith(QStringLiteral("Objet :"))))
      html += QStringLiteral("</font><br>");
  }
  // Runs once all lines are joined, because patterns such as "<br> <br>" span the end of one line
  // and the start of the next.
  Souligner(html);
  return html;
}

QString PageMessage(const MessageLu& message, const DossiersPieces& dossiers) {
  // The body goes in without Echapper: CorpsMessage has already escaped it, and a second pass
  // would show its tags as text.
  return QStringLiteral("<html><font size=2 face='Arial'><B>De :</B> ") + Echapper(message.nomExpediteur) +
         QStringLiteral("<br><B>A : </B> ") + Echapper(message.nomDestinataire) + QStringLiteral("<br><b>Envoyé : </b>") +
         Echapper(Formats::TexteDateJet(message.dateHeure)) + QStringLiteral("<br><B>Sujet :</B> ") +
         Echapper(message.sujet) + QStringLiteral("<br><br><font size=2 face='arial' color=#103060>") +
         CorpsMessage(message.contenu, message.num, dossiers) + QStringLiteral("</font></font></html>");
}

QString PageNote(const NoteLue& note) {
  // Escaped first, then broken into lines; the other way round, the "<br>" tags would appear as
  // text.
  QString corps = Echapper(note.detail);
  corps.replace(kCrLf, kBr);
  return QStringLiteral("<html><font size=2 face='Arial'><B>De :</B> ") + Echapper(note.utilisateur) +
         QStringLiteral("<br><B>A : </B> ") + Echapper(note.raisonSociale) + QStringLiteral("<br><b>Envoyé : </b>") +
         Echapper(Formats::TexteDateJet(note.dateEvenement)) +
         QStringLiteral("<br><br><font size=2 face='arial' color=#103060>") + corps +
         QStringLiteral("</font></font></html>");
}

// Quotes the original under a rule, with the addresses where PageMessage shows the names. The
// content skips CorpsMessage, so attachment lines stay plain text and no file is looked up.
QString PageReponse(const MessageLu& message) {
  QString corps = Echapper(message.contenu);
  corps.replace(kCrLf, kBr);
  return QStringLiteral("<html><font size=2 face='arial'><br><br><hr><b>De : </b>") + Echapper(message.emailExpediteur) +
         QStringLiteral("<br><b>A : </b>") + Echapper(message.emailDestinataire) + QStringLiteral("<br><b>Objet : </b>") +
         Echapper(message.sujet) + QStringLiteral("<br><br>") + corps + QStringLiteral("</font></html>");
}

QString SujetReponse(const QString& sujet, bool transfert) {
  // The prefix is added without looking for an earlier one: a reply to "RE:Devis" becomes
  // "RE:RE:Devis".
  return (transfert ? QStringLiteral("FW:") : QStringLiteral("RE:")) + sujet;
}

// Plain text, not HTML, hence line ends instead of tags and no escaping. Without a company it
// stops after the sender's name and address.
QString DetailContact(const MessageLu& message, const std::optional<SocieteLue>& societe) {
  QString texte = message.nomExpediteur.toUpper() + kCrLf + message.emailExpediteur;
  if (societe)
    texte += kCrLf + kCrLf + societe->raisonSociale.toUpper() + kCrLf + societe->adresse1 + kCrLf + societe->cp + u' ' +
             societe->ville;
  return texte;
}

QString LibelleConsulter(const std::optional<SocieteLue>& societe) {
  if (!societe) return QStringLiteral("Consulter la société");
  // The marker is searched in capitals only and removed with the blank after it: "PARTICULIER Nom"
  // gives "Consulter le contact Nom".
  if (societe->raisonSociale.contains(QStringLiteral("PARTICULIER")))
    return QStringLiteral("Consulter le contact ") + QString(societe->raisonSociale).remove(QStringLiteral("PARTICULIER "));
  return QStringLiteral("Consulter la société ") + societe->raisonSociale;
}

}  // namespace Messagerie
