/*
 * Turns the file named in an EtatReprise into a guess of what its columns hold. Analyser works on
 * a copy of the state: it loads a preview through the workbook reader or LireApercu and, unless
 * that is empty, guesses separator and header, counts columns, has ReconnaitreChamp judge each
 * column's sample and Enregistrer note its index. A text file then goes through Completer, the
 * contact and company fallbacks and Grille; either kind ends with RemplirMappage. Previsu changes
 * role on the way, from raw text to list of recognised fields to grid, so the raw lines are copied
 * out before it is cleared.
 */
#include "import/AnalyseFichier.h"

#include "core/Systeme.h"
#include "core/TraitementChaines.h"
#include "import/LectureLignes.h"

#include <QFileInfo>

namespace Reprise {

namespace {

using TraitementChaines::NormaliserTexte;

const QString kCRLF = QStringLiteral("\r\n");

// Bounds of the preview: records, characters after the first line, the
// first line itself, and the lines of the grid.
constexpr int kRecordsApercu = 28;
constexpr qsizetype kTailleApercu = 20000;
constexpr qsizetype kPremiereLigneMax = 4 * 1024 * 1024;
constexpr int kLignesGrille = 27;
constexpr qsizetype kLargeurGrille = 12;
constexpr qsizetype kLargeurMappage = 28;

Apercu LireApercu(LecteurLignes& lecteur) {
  Apercu apercu;
  // Starts at 1 and is tested with "<" against 28, so the loop closes at most 27 records.
  int compteur = 1;
  qsizetype guillemets = 0;
  qsizetype finPremiere = -1;
  // Counts only what follows the first record, and stays 0 until that record is closed: a very
  // wide header does not use up the room of the data lines.
  auto taille = [&] { return finPremiere < 0 ? 0 : apercu.texte.size() - finPremiere; };
  while (!lecteur.Fin() && compteur < kRecordsApercu && taille() < kTailleApercu) {
    const qsizetype limite = finPremiere < 0 ? kPremiereLigneMax : kTailleApercu;
    const QString ligne = lecteur.Suivante(limite);
    const bool coupee = ligne.size() > limite;
    apercu.texte += coupee ? ligne.left(limite) : ligne;
    guillemets += ligne.count(u'"');
    // A record ends when its quotes pair up: one quote on a line and one on the next add up to 2,
    // so the two lines form one record. The limit of 10 stops a stray quote from swallowing the
    // rest of the file, and a cut line always ends its record because nothing more is read after
    // it.
    if (guillemets % 2 == 0 || guillemets > 10 || coupee) {
      apercu.texte += kCRLF;
      guillemets = 0;
      ++compteur;
      if (finPremiere < 0) finPremiere = apercu.texte.size();
    }
    // The rest of a line longer than the bound is never read.
    if (coupee) break;
  }
  return apercu;
}

// Bytes no text file holds: NUL, and the control characters other than the
// tab, the line ends and the form feed when they pass 1 % of the head.
bool EstTexte(const QString& chemin) {
  QFile fichier(chemin);
  // A file that cannot be opened is not called non-text; Analyser goes on to ApercuFichier, which
  // decides whether it can be read.
  if (!fichier.open(QIODevice::ReadOnly)) return true;
  const QByteArray tete = fichier.read(64 * 1024);
  qsizetype controles = 0;
  for (const char c : tete) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20, so
    // accented letters would count as control characters.
    const auto o = static_cast<unsigned char>(c);
    if (o == 0) return false;
    if (o < 0x20 && o != '\t' && o != '\n' && o != '\r' && o != '\f') ++controles;
  }
  // Integer form of the 1 % rule: a full head of 65536 bytes passes with 655 control characters
  // (65500) and fails with 656 (65600). An empty file passes, 0 being equal to 0.
  return controles * 100 <= tete.size();
}

// The signatures of a workbook: a zip archive (.xlsx, .ods) or a compound
// document (.xls).
bool SignatureClasseur(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  const QByteArray tete = fichier.read(8);
  return tete.startsWith("PK\x03\x04") || tete.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

// Step 6: the separator that occurs strictly more often than each other one.
void DeviserSeparateur(EtatReprise& etat) {
  struct Candidat {
    QChar caractere;
    const char* nom;
    QString separateur;
  };
  const Candidat candidats[] = {{u';', "Point-Virgule", QStringLiteral(";")},
                                {u',', "Virgule", QStringLiteral(",")},
                                {u'\t', "Tabulation", QStringLiteral("\t")},
                                {u'\r', "RC", kCRLF}};
  qsizetype comptes[4];
  for (int i = 0; i < 4; ++i) comptes[i] = etat.Previsu.count(candidats[i].caractere);
  etat.Separateur = QStringLiteral(";");
  // The comparison is strict, so at most one candidate wins, and on a tie Separateur stays ";".
  // The preview holds one CR per closed record, which makes "RC" the winner for a file of single
  // values: 20 records without any other candidate give 20 against 0. Ten lines "a;b" give 10
  // semicolons and 10 CR, a tie that the default ";" settles.
  for (int i = 0; i < 4; ++i) {
    bool plusGrand = true;
    for (int j = 0; j < 4; ++j)
      if (j != i && comptes[i] <= comptes[j]) plusGrand = false;
    if (!plusGrand) continue;
    etat.SepCols = QString::fromLatin1(candidats[i].nom);
    etat.Separateur = candidats[i].separateur;
  }
}

// Step 7: a header line holds more than 2 of the keywords.
bool EstEntete(const QString& premiereLigne) {
  static const QStringList kMots =
      QStringLiteral("NOM PRENOM ADRESSE CP VILLE COURRIEL FONCTION CONTACT EMAIL TELEPHONE PHONE MAIL SOCIETE "
                     "AGENCE ENTREPRISE MOBILE RAISON SOCIALE ADRESSE1 SIRET SIREN APE NUM NAM ADDRESS DETAIL DATEE")
          .split(u' ');
  int trouves = 0;
  // Keywords are sought as substrings, so one title can score several times: "EMAIL TELEPHONE"
  // holds EMAIL, MAIL, TELEPHONE and PHONE, which makes 4 and passes. The search is
  // case-sensitive, hence the normalised text given by the caller.
  for (const QString& mot : kMots)
    if (premiereLigne.contains(mot)) ++trouves;
  return trouves > 2;
}

QString Case(const QStringList& cellules, int i) { return i < cellules.size() ? cellules.at(i) : QString(); }

// Step 10.4: the column recorded for the field of its key.
void Enregistrer(EtatReprise& etat, int i, const QString& enteteI) {
  const QString cle = CleUnique(etat.ChampColonne[static_cast<size_t>(i)]);
  const short colonne = static_cast<short>(i);
  if (cle == u"RAISONSOCIALE") {
    // The first company column wins. A later one loses its field, which leaves it empty for the
    // neighbour rules of Completer to fill.
    if (etat.Colonne("RAISONSOCIALE") == -1) etat.Colonne("RAISONSOCIALE") = colonne;
    else etat.ChampColonne[static_cast<size_t>(i)].clear();
  } else if (cle == u"EMAIL") {
    if (etat.Colonne("EMAIL") < 0) etat.Colonne("EMAIL") = colonne;
  } else if (cle == u"NOMCONTACT") {
    // Unlike the company and the e-mail, the last contact column found replaces the earlier ones.
    etat.ColonneNomContact = colonne;
  } else if (cle == u"CATEGORIE") {
    // The test is on the header text and not on the index, so a category column whose header cell
    // is empty can still be replaced by a later one.
    if (etat.CategorieTrouvee.isEmpty()) {
      etat.Colonne("CATEGORIE") = colonne;
      etat.CategorieTrouvee = enteteI;
    }
  } else if (cle != u"DATEEVENEMENT") {
    const int index = IndexChamp(cle);
    if (index >= 0) etat.ColonneChamp[static_cast<size_t>(index)] = colonne;
  }
}

// Step 13: the rules on neighbouring columns.
void Completer(EtatReprise& etat, int derniere) {
  // Lets the rules look at i - 1 and i + 1 without testing the bounds each time: outside the table
  // they get a scratch string, emptied at each such access, so that it reads as an unrecognised
  // column.
  auto champ = [&etat](int i) -> QString& {
    static QString horsTable;
    if (i < 0 || i >= kNbColonnesMax) {
      horsTable.clear();
      return horsTable;
    }
    return etat.ChampColonne[static_cast<size_t>(i)];
  };
  short& nom = etat.Colonne("NOM");
  short& raisonSociale = etat.Colonne("RAISONSOCIALE");
  // Columns are treated from left to right and each rule sees what the earlier ones wrote. With an
  // empty column on both sides of PRENOM, the left one becomes NOM and sets nom, so the right one
  // stays empty.
  for (int i = 0; i <= derniere; ++i) {
    const short s = static_cast<short>(i);
    if (CleUnique(champ(i)) == u"NOMCONTACT" && nom == -1) nom = s;
    if (champ(i).isEmpty() && raisonSociale == -1 && (champ(i + 1) == u"ADRESSE0" || champ(i + 1) == u"ADRESSE1")) {
      champ(i) = QStringLiteral("RAISONSOCIALE");
      raisonSociale = s;
    }
    if (champ(i).isEmpty() && nom == -1 && champ(i + 1) == u"PRENOM") {
      champ(i) = QStringLiteral("NOM");
      nom = s;
    }
    if (i > 0 && champ(i).isEmpty() && nom == -1 && champ(i - 1) == u"PRENOM") {
      champ(i) = QStringLiteral("NOM");
      nom = s;
    }
    if (champ(i) == u"CP" && champ(i + 1).isEmpty() && i + 1 < kNbColonnesMax) champ(i + 1) = QStringLiteral("VILLE");
    // These two rules do not ask for nom to be free, so they can move it. For NOMCONTACT, PRENOM,
    // empty: column 0 first sets nom to 0, then at column 1 the left neighbour is filled but is
    // not NOM, so column 2 becomes NOM and nom is 2.
    if (i > 0 && i < derniere) {
      if (champ(i) == u"PRENOM" && !champ(i - 1).isEmpty() && champ(i - 1) != u"NOM" && champ(i + 1).isEmpty()) {
        champ(i + 1) = QStringLiteral("NOM");
        nom = static_cast<short>(i + 1);
      }
      if (champ(i) == u"PRENOM" && !champ(i + 1).isEmpty() && champ(i + 1) != u"NOM" && champ(i - 1).isEmpty()) {
        champ(i - 1) = QStringLiteral("NOM");
        nom = static_cast<short>(i - 1);
      }
    }
    // Of three TELEPHONE columns in a row only the second becomes FAX: once renamed, it no longer
    // matches when its own turn comes, and the third is kept.
    if (champ(i) == u"TELEPHONE" && champ(i + 1) == u"TELEPHONE" && i + 1 < kNbColonnesMax)
      champ(i + 1) = QStringLiteral("FAX");
  }
}

QString Cellule(const QString& texte, qsizetype largeur) { return texte.leftJustified(largeur, u' ', true); }

// Step 15: the field of each column, then the first lines of the file cell
// by cell. A line longer than the preview's bound ends the grid.
QString Grille(const EtatReprise& etat, int derniere) {
  QString grille;
  for (int i = 0; i <= derniere; ++i) grille += Cellule(etat.ChampColonne[static_cast<size_t>(i)], kLargeurGrille) + u'|';
  grille += kCRLF;
  // The file is read again from its start, by physical lines this time: a quoted record that spans
  // two lines was joined in the preview but fills two rows here.
  LecteurLignes lecteur(etat.Fic, etat.EncodageFic);
  for (int n = 0; n < kLignesGrille && lecteur.Ouvert() && !lecteur.Fin(); ++n) {
    const QString ligne = lecteur.Suivante(kPremiereLigneMax);
    const QStringList cellules = Decouper(ligne.left(kPremiereLigneMax), etat.Separateur);
    for (int i = 0; i <= derniere && i < cellules.size(); ++i) grille += Cellule(cellules.at(i), kLargeurGrille) + u'|';
    grille += kCRLF;
    if (ligne.size() > kPremiereLigneMax) break;
  }
  return grille;
}

}  // namespace

bool EstClasseur(const QString& chemin) {
  static const QStringList kExtensions = {QStringLiteral("ods"), QStringLiteral("xls"), QStringLiteral("xlsx"),
                                          QStringLiteral("xlsm")};
  // The extension is enough by itself and spares opening the file; the signature catches a
  // workbook saved under another extension. A missing "x.xlsx" therefore counts as a workbook too,
  // and its reader has to report the failure.
  return kExtensions.contains(QFileInfo(chemin).suffix().toLower()) || SignatureClasseur(chemin);
}

std::optional<Apercu> ApercuFichier(const QString& chemin, Encodage encodage) {
  LecteurLignes lecteur(chemin, encodage);
  if (!lecteur.Ouvert() || !QFileInfo(chemin).isFile()) return std::nullopt;
  return LireApercu(lecteur);
}

QStringList Decouper(const QString& texte, const QString& separateur) {
  // QString::split with an empty separator would cut between all the characters. With a real one,
  // empty cells are kept so that positions hold: "a;;c" gives three cells.
  if (separateur.isEmpty()) return {texte};
  return texte.split(separateur);
}

QString MessageFichierIllisible(const QString& chemin) {
  return QStringLiteral("Le fichier « %1 » est introuvable ou ne peut pas être lu.").arg(chemin);
}

QString MessageFichierNonTexte(const QString& chemin) {
  return QStringLiteral("Le fichier « %1 » n'est ni un fichier texte ni un classeur : il ne peut pas être importé.")
      .arg(chemin);
}

QString AnalyseFichier::Analyser(EtatReprise& etatEcran, QString* avis) const {
  if (etatEcran.Fic.isEmpty()) {
    etatEcran.SeparateurModifie = etatEcran.NbColsModifie = etatEcran.EnteteModifiee = etatEcran.EncodageModifie =
        false;
    return QString();
  }
  // Worked on a copy: a file that cannot be read leaves the screen as it was.
  EtatReprise etat = etatEcran;
  etat.Previsu.clear();
  const bool classeur = EstClasseur(etat.Fic);
  if (classeur) {
    etat.LigneEnteteExcel = 0;
    etat.Separateur = QStringLiteral(";");
    if (m_lecteurClasseur) {
      // The reader fills the copy, so whatever it wrote before failing is dropped with it.
      const QString erreur = m_lecteurClasseur(etat);
      if (!erreur.isEmpty()) return erreur;
    }
    etat.ReglagesTexte = false;
  } else {
    if (!QFileInfo(etat.Fic).isFile() || !QFileInfo(etat.Fic).isReadable()) return MessageFichierIllisible(etat.Fic);
    if (!EstTexte(etat.Fic)) return MessageFichierNonTexte(etat.Fic);
    // The encoding chosen by hand holds for its file only.
    if (etat.Fic != etat.FicAnalyse) etat.EncodageModifie = false;
    if (!etat.EncodageModifie) etat.EncodageFic = DetecterEncodage(etat.Fic);
    // Set after the comparison above, which needs the previous name. As it goes to the copy, a
    // file refused further down does not become the analysed one.
    etat.FicAnalyse = etat.Fic;
    const std::optional<Apercu> apercu = ApercuFichier(etat.Fic, etat.EncodageFic);
    if (!apercu) return MessageFichierIllisible(etat.Fic);
    etat.Previsu = apercu->texte;
    etat.ReglagesTexte = true;
  }
  // An empty preview is not an error: the copy is stored without a message, and the columns and
  // mapping are not recomputed. A workbook also ends here when no reader was given and nothing
  // filled Previsu.
  if (etat.Previsu.isEmpty()) {
    etatEcran = etat;
    return QString();
  }

  // Separator; a workbook's preview is built with ";" and keeps it.
  if (!etat.SeparateurModifie) {
    if (!classeur) DeviserSeparateur(etat);
    etat.ValideSPVisible = false;
  }

  // Header line.
  const qsizetype finPremiere = etat.Previsu.indexOf(kCRLF);
  if (finPremiere >= 0 && !etat.EnteteModifiee) {
    etat.EnteteCols = EstEntete(NormaliserTexte(etat.Previsu.left(finPremiere))) ? QStringLiteral("Oui")
                                                                                  : QStringLiteral("Non");
    etat.ValideSPVisible = false;
  }

  // First line and column count.
  const QStringList lignes = etat.Previsu.split(kCRLF);
  // Without any CR LF, as when the only record has an open quote, the whole preview serves as
  // first line and EnteteCols keeps its value.
  etat.PremiereLigne = finPremiere >= 0 ? etat.Previsu.left(finPremiere) : etat.Previsu;
  const QStringList entete = Decouper(Systeme::DecoderEntites(etat.PremiereLigne), etat.Separateur);
  if (entete.size() > kNbColonnesMax && avis)
    *avis = QStringLiteral("Seules les 250 premières colonnes sont prises en compte.");
  if (!etat.NbColsModifie) {
    // NbCols holds the index of the last column and not their number: "a;b;c" gives 2.
    etat.NbCols = QString::number(entete.size() - 1);
    etat.ValideSPVisible = false;
  }

  // A file of financial lines offers its four fields, once.
  const QString premiereNormalisee = NormaliserTexte(etat.PremiereLigne);
  etat.FichierFinance = premiereNormalisee.contains(u"TTC") && premiereNormalisee.contains(u"DATE");
  if (etat.FichierFinance)
    for (const QString& champ : kChampsFinance)
      if (!etat.ListeChamps.contains(champ)) etat.ListeChamps << champ;

  // Recognition of each column, from a fresh table.
  etat.ColonneChamp.fill(-1);
  etat.ColonneNomContact = -1;
  if (!classeur) etat.LigneEnteteExcel = 0;
  etat.CategorieTrouvee.clear();
  for (QString& champ : etat.ChampColonne) champ.clear();
  etat.Previsu.clear();
  QList<QStringList> cellules;
  // The last piece of the split is left out: "A", CR LF, "B", CR LF gives "A", "B" and an empty
  // piece. A record left open by its quotes at the end of the file is therefore not sampled.
  for (qsizetype l = 0; l + 1 < lignes.size(); ++l)
    if (!lignes.at(l).isEmpty()) cellules << Decouper(lignes.at(l), etat.Separateur);
  const int derniere = std::min(etat.DerniereColonne(), kNbColonnesMax - 1);
  for (int i = 0; i <= derniere; ++i) {
    QString echantillon;
    // The sample joins the column's cells from top to bottom, header included, and skips rows that
    // are too short: "a;67000" followed by "b" gives "67000;" for column 1.
    for (const QStringList& ligne : cellules)
      if (i < ligne.size()) echantillon += ligne.at(i) + u';';
    etat.ChampColonne[static_cast<size_t>(i)] = ReconnaitreChamp(echantillon, m_prenoms);
    // Written before Enregistrer, which may clear the field, so the list shows what was recognised
    // even for a second company column.
    etat.Previsu += etat.ChampColonne[static_cast<size_t>(i)] + QStringLiteral(" = ") + Case(entete, i) + kCRLF;
    Enregistrer(etat, i, Case(entete, i));
  }

  // Default category: the file's name without its extension.
  if (etat.CategorieTrouvee.isEmpty()) {
    const QString nom = QFileInfo(etat.Fic).fileName();
    etat.Categorie = NormaliserTexte(nom.left(std::max<qsizetype>(0, nom.size() - 4)));
  }

  // A workbook stops here and keeps the list of recognised fields as its preview, since Grille
  // reads the file as lines of text.
  if (classeur) {
    RemplirMappage(etat);
    etat.NbColsModifie = etat.EnteteModifiee = false;
    etatEcran = etat;
    return QString();
  }

  // Has to come before Grille and RemplirMappage, which both show ChampColonne, and before the
  // fallback to NOM, a column it may set.
  Completer(etat, derniere);
  if (etat.Colonne("NOM") >= 0 && etat.ColonneNomContact == -1) etat.ColonneNomContact = etat.Colonne("NOM");
  etat.Previsu = Grille(etat, derniere);
  // With neither a company nor an e-mail column, the contact's column also serves as the
  // company's; without any name column it stays -1.
  if (etat.Colonne("RAISONSOCIALE") == -1 && etat.Colonne("EMAIL") == -1) {
    etat.Colonne("RAISONSOCIALE") = etat.ColonneNomContact;
    if (etat.Colonne("RAISONSOCIALE") == -1) etat.Colonne("RAISONSOCIALE") = etat.Colonne("NOM");
  }
  RemplirMappage(etat);
  etat.SeparateurModifie = etat.NbColsModifie = etat.EnteteModifiee = false;
  etatEcran = etat;
  return QString();
}

void RemplirMappage(EtatReprise& etat) {
  etat.Mappage.clear();
  // Decoded and split exactly as Analyser does to count the columns, so label i belongs to column
  // i.
  const QStringList entete = Decouper(Systeme::DecoderEntites(etat.PremiereLigne), etat.Separateur);
  const bool avecEntete = etat.EnteteCols == u"Oui";
  const int derniere = std::min(etat.DerniereColonne(), kNbColonnesMax - 1);
  for (int i = 0; i <= derniere; ++i) {
    const QString libelle = avecEntete && i < entete.size() ? entete.at(i) : QStringLiteral("Colonne %1").arg(i);
    etat.Mappage << Cellule(libelle, kLargeurMappage) + etat.ChampColonne[static_cast<size_t>(i)];
  }
  for (int i = 0; i < 5; ++i) etat.Mappage << QString();
}

}  // namespace Reprise
