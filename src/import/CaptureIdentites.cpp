/*
 * Turns the text of a captured page into company records. TextePage and Nettoyer give the analysis
 * uniform CR LF lines, Garder keeps its long enough records, and ListeIdentites filters out those
 * already listed. A chosen line, whose fields are separated by ";" and known by position, then
 * goes either to IntegrerIdentite, which creates or completes a company inside one transaction, or
 * to VersAssistant, which prepares the boxes of the creation assistant.
 */
#include "import/CaptureIdentites.h"

#include "core/Base.h"
#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/TraitementChaines.h"
#include "events/AnalyseContenu.h"
#include "import/CreationSociete.h"

#include <QFile>

namespace CaptureIdentites {

namespace {

using TraitementChaines::NormaliserTexte;

constexpr int kChampsMin = 12;
const QString kCRLF = QStringLiteral("\r\n");

// Every line end (CR LF, LF or CR alone) written CR LF, in one pass.
QString AvecCRLF(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size() + texte.size() / 16);
  const QChar* c = texte.constData();
  const QChar* fin = c + texte.size();
  while (c < fin) {
    const QChar* debut = c;
    while (c < fin && *c != u'\r' && *c != u'\n') ++c;
    resultat.append(debut, c - debut);
    if (c == fin) break;
    // CR LF counts as one line end, so its CR is skipped first. LF followed by CR counts as two
    // and gives an empty line.
    if (*c == u'\r' && c + 1 < fin && c[1] == u'\n') ++c;
    ++c;
    resultat += kCRLF;
  }
  return resultat;
}

// The analysis leaves blanks around its fields (" STRASBOURG"): each is
// taken without them.
CreationSociete::Saisie SaisieDe(const QStringList& champs) {
  // Reads up to index 11 without a test, so the caller must have checked for kChampsMin fields.
  // Field 8, the fax, has no place in Saisie and travels apart to CreerSociete.
  CreationSociete::Saisie s;
  const auto champ = [&champs](int i) { return champs.at(i).trimmed(); };
  s.raisonSociale = champ(0);
  s.nom = champ(1).toUpper();
  s.prenom = TraitementChaines::NomPropre(champ(2));
  s.fonction = champ(3);
  s.adresse1 = champ(4);
  s.cp = champ(5);
  s.ville = champ(6);
  s.telephone = champ(7);
  s.email = champ(10);
  s.siteWeb = champ(11);
  return s;
}

// Opens no transaction of its own: a false from any step makes IntegrerIdentite leave without
// validating, so that a company is not kept without its contact or event.
bool CreerSociete(Base& base, const CreationSociete::Saisie& s, const QString& fax) {
  const QString maintenant = Horloge::MaintenantTexteBase();
  const QString ville = s.ville.left(30);
  const CreationSociete::CodePays pays = CreationSociete::RegleDuPays(s.cp.left(7), ville, s.ville);
  // Bound by position: these 14 values must follow the order of the 14 question marks, which skip
  // the columns given a constant in the statement. The first one, for Remarques, joins company,
  // name and first name.
  const QVariantList valeurs = {
      NormaliserTexte(s.raisonSociale + u' ' + s.nom + u' ' + s.prenom),
      NormaliserTexte(s.raisonSociale),
      s.adresse1.left(50),
      s.telephone.left(15),
      pays.cp,
      ville,
      pays.pays,
      s.email.left(50),
      NormaliserTexte(fax).remove(u' '),
      s.siteWeb,
      kCategorie,
      QString(s.nom + u' ' + s.prenom).trimmed(),
      Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0))),
      maintenant,
  };
  if (!base.Executer(QStringLiteral("INSERT INTO Societes (Free1, Free2, Free3, Free4, Remarques, RaisonSociale, Adresse1, "
                                    "Adresse2, Telephone, CP, Ville, Pays, Email, Fax, SiteWeb, APE, Siret, MaisonMere, "
                                    "Effectif, CA, Categorie, NomContact, DateCreation, Proprietaire, DtMAJ) VALUES "
                                    "('', '', '', '', ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, NULL, NULL, NULL, 0, 0, ?, ?, ?, '', ?)"),
                     valeurs))
    return false;
  // Read right after the insertion, before the contact and the event are written, because both
  // need the company's number.
  const qint64 numSoc = base.DernierNum();
  // A first name alone does not create a contact; a name or an e-mail is needed.
  if ((!s.nom.isEmpty() || !s.email.isEmpty()) && !CreationSociete::AjouterContactSaisi(base, s, numSoc)) return false;
  if (!CreationSociete::EcrireEvenementCreation(base, numSoc, QString(), maintenant)) return false;
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(numSoc));
  return true;
}

}  // namespace

QString TextePage(const QString& adresse, const QString& corps) { return AvecCRLF(adresse + kCRLF + corps); }

QString Nettoyer(QString texte) {
  // One walk notes which of the passes' texts occur; only those passes run,
  // in their order. A pass writes CR LF in place of its blanks, so it never
  // makes an occurrence of another one.
  bool present[21] = {};
  bool plus = false;
  const qsizetype n = texte.size();
  // This pointer looks into texte itself, so the walk must be over before the first replacement,
  // which may move the characters.
  const QChar* t = texte.constData();
  const auto chiffre = [t](qsizetype i) { return t[i] >= u'0' && t[i] <= u'9'; };
  for (qsizetype i = 0; i + 2 < n; ++i) {
    if (t[i] != u' ') continue;
    if (chiffre(i + 1) && t[i + 2] == u' ' && t[i + 1] != u'0') present[t[i + 1].unicode() - u'0'] = true;
    // Two-digit numbers need two blanks before them: "A 1 B  12 C" becomes the three lines A, B
    // and C, whereas 12 after a single blank stays in the text.
    if (i + 4 < n && t[i + 1] == u' ' && chiffre(i + 2) && chiffre(i + 3) && t[i + 4] == u' ') {
      const int nombre = (t[i + 2].unicode() - u'0') * 10 + (t[i + 3].unicode() - u'0');
      if (nombre >= 10 && nombre <= 20) present[nombre] = true;
    }
    if (i + 4 < n && t[i + 1] == u' ' && t[i + 2] == u' ' && t[i + 3] == u'+' && t[i + 4] == u' ') plus = true;
  }
  for (int nombre = 1; nombre <= 9; ++nombre)
    if (present[nombre]) texte.replace(QStringLiteral(" %1 ").arg(nombre), kCRLF);
  for (int nombre = 10; nombre <= 20; ++nombre)
    if (present[nombre]) texte.replace(QStringLiteral("  %1 ").arg(nombre), kCRLF);
  if (plus) texte.replace(QStringLiteral("   + "), kCRLF);
  return texte;
}

QStringList Identites(const QString& textePage) { return Garder(AnalyseDesContenus::AnalyserContenu(Nettoyer(textePage))); }

QStringList Garder(const QString& analyse) {
  QStringList lignes = analyse.split(kCRLF);
  // The piece after the last CR LF is dropped, being empty when each record is ended by one.
  if (!lignes.isEmpty()) lignes.removeLast();
  QStringList identites;
  for (const QString& ligne : lignes)
    if (ligne.size() > kLongueurMin) identites << ligne;
  return identites;
}

QStringList ListeIdentites::Nouvelles(const QStringList& identites) {
  QStringList nouvelles;
  for (const QString& ligne : identites) {
    if (m_connues.contains(ligne)) continue;
    // Inserted during the walk, so a line repeated within the same call is also returned only
    // once. The comparison is exact: a difference in case makes a new line.
    m_connues.insert(ligne);
    nouvelles << ligne;
  }
  return nouvelles;
}

Issue IntegrerIdentite(Base& base, const QString& ligne) {
  const QStringList champs = ligne.split(u';');
  if (champs.size() < kChampsMin || champs.at(0).isEmpty()) return Issue::Ignoree;
  const CreationSociete::Saisie saisie = SaisieDe(champs);
  Transaction transaction(base);
  // 0 stands for no company of that name; when several share it, the lowest Num is the one
  // completed.
  qint64 trouvee = 0;
  {
    Enregistrements memeNom = base.OuvrirEnregistrements(
        QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? COLLATE NOCASE ORDER BY Num LIMIT 1"), {champs.at(0)});
    if (!memeNom.EstFin()) trouvee = memeNom.Entier(0);
  }
  const bool ecrit =
      trouvee > 0 ? CreationSociete::Completer(base, saisie, trouvee) : CreerSociete(base, saisie, champs.at(8));
  // When a write has failed, Valider is not even called.
  if (!ecrit || !transaction.Valider()) return Issue::Echec;
  return trouvee > 0 ? Issue::Completee : Issue::Creee;
}

PourAssistant VersAssistant(const QString& ligne) {
  // A short line is padded to 12 fields here instead of being ignored, so the positions read below
  // exist.
  QStringList c = ligne.split(u';');
  while (c.size() < kChampsMin) c << QString();
  const QString& email = c.at(10);
  const qsizetype arobase = email.indexOf(u'@');
  // A missing name is replaced by the part of the e-mail before the "@", or by the whole text when
  // there is none.
  if (c.at(1).isEmpty() && !email.isEmpty()) c[1] = arobase < 0 ? email : email.left(arobase);
  if (!TraitementChaines::SocieteDepuisEmail(email).isEmpty() && c.at(11).isEmpty() && arobase >= 0)
    c[11] = QStringLiteral("www.") + email.mid(arobase + 1);
  // Filled by position in the order of PourAssistant, where the first name precedes the name,
  // hence field 2 before field 1.
  return {c.at(0).left(50), c.at(2), c.at(1), c.at(3), c.at(4), c.at(5), c.at(6), c.at(7), c.at(10), c.at(11)};
}

QString EcrireContenu(const QString& textePage) {
  const QString chemin = Chemins::FichierTemporaire(QStringLiteral("Contenu.txt"));
  if (chemin.isEmpty()) return {};
  // Removed first, so that a failed opening does not leave the previous page's text to be taken
  // for this one.
  QFile::remove(chemin);
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return {};
  QString texte = textePage;
  texte.replace(QStringLiteral(" RC "), kCRLF);
  texte += kCRLF;
  if (fichier.write(texte.toUtf8()) < 0) return {};
  // Closed before the path is returned, so that buffered text is on disk for whoever opens the
  // file next.
  fichier.close();
  return chemin;
}

}  // namespace CaptureIdentites
