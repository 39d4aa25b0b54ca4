/*
 * Turns a company's journal rows into the ordered, flat node list of the follow-up tree. Charger
 * resets the state through Commencer, reads the rows newest or oldest first and passes them to
 * AjouterLigne, which filters each row, opens a month separator or a group when needed and adds
 * the text lines beneath. Rows must come in date order, because months and groups are found by
 * comparing with the previous row only. m_index maps each node key to its position, so nodes may
 * only be appended, and a repeated key is ignored.
 */
#include "events/ChargeurSuivi.h"

#include "core/Base.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

#include <cmath>

namespace Suivi {

// isDigit also accepts digits of other scripts, hence the bound at '9'. The sum is held in 64 bits
// so that a number too large for int is noticed and gives 0.
int NumeroDeCle(const QString& cle) {
  qint64 numero = 0;
  for (qsizetype i = 1; i < cle.size() && cle.at(i).isDigit() && cle.at(i).unicode() <= u'9'; ++i) {
    numero = numero * 10 + (cle.at(i).unicode() - u'0');
    if (numero > std::numeric_limits<int>::max()) return 0;
  }
  return int(numero);
}

// For the undated day this returns the key "TachesSansDate", which AjouterLigne replaces with the
// readable caption. An invalid date has month 0 and gives an empty string.
QString LegendeMois(const QDateTime& date) {
  if (Evenements::EstSansDate(date)) return kCleSansDate;
  static const char* const kMois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                      "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  const int mois = date.date().month();
  if (mois < 1 || mois > 12) return QString();
  return TraitementChaines::NomPropre(QString::fromUtf8(kMois[mois - 1]) + u' ' + QString::number(date.date().year()));
}

}  // namespace Suivi

namespace {

const QString kSeparateurMois = QStringLiteral("-------------------------- ");
const QString kAvantHeure = QStringLiteral("-------------------- ");
const QString kApresHeure = QStringLiteral(" --------------------");

// A date as the journal's texts write it: the time only when it is not
// midnight.
QString TexteDate(const QDateTime& date) {
  if (date.time() == QTime(0, 0)) return Evenements::TexteJour(date);
  return date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

NoeudSuivi Noeud(const QString& cle, const QString& texte, QRgb couleur = qRgb(0, 0, 0)) {
  NoeudSuivi noeud;
  noeud.cle = cle;
  noeud.texte = texte;
  noeud.couleur = couleur;
  return noeud;
}

// A number written with its leading blank, as the text-line keys hold it.
QString AvecBlanc(int n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

// The tests are not exclusive and the last match wins: a group type "Réunion" ends green whatever
// the earlier lines chose. typeCouleur is compared with translated names, typeGroupe with fixed
// French ones.
QRgb CouleurDuType(const QString& typeCouleur, const QString& typeGroupe) {
  QRgb couleur = qRgb(0, 0, 0);
  if (typeCouleur == Traduire(QStringLiteral("Contact téléphonique")) || typeGroupe == u"Courrier postal")
    couleur = qRgb(51, 85, 170);
  if (typeCouleur == Traduire(QStringLiteral("Contact E-mail"))) couleur = qRgb(51, 85, 170);
  if (typeCouleur == Traduire(QStringLiteral("Bon de commande / Devis"))) couleur = qRgb(170, 51, 204);
  if (typeCouleur == Traduire(QStringLiteral("Facturation / Règlement"))) couleur = qRgb(192, 64, 0);
  if (typeCouleur == Traduire(QStringLiteral("Evènement"))) couleur = qRgb(64, 0, 0);
  if (typeCouleur == Principale::Texte(QStringLiteral("NomActionPerso"))) couleur = qRgb(255, 1, 1);
  if (typeCouleur == Traduire(QStringLiteral("Rendez-vous / Entretien")) || typeGroupe == u"Réunion")
    couleur = qRgb(0, 192, 0);
  return couleur;
}

LigneSuivi LireLigne(const Enregistrements& lignes) {
  LigneSuivi ligne;
  ligne.num = int(lignes.Entier(QStringLiteral("Num")));
  ligne.date = Evenements::DepuisTexteBase(lignes.Texte(QStringLiteral("DateEvenement")));
  ligne.creation = Evenements::DepuisTexteBase(lignes.Texte(QStringLiteral("DateCreationEvt")));
  ligne.sansUtilisateur = lignes.EstNul(QStringLiteral("Utilisateur"));
  ligne.sansDetail = lignes.EstNul(QStringLiteral("Detail"));
  ligne.utilisateur = lignes.Texte(QStringLiteral("Utilisateur"));
  ligne.detail = lignes.Texte(QStringLiteral("Detail"));
  return ligne;
}

const QString kColonnes =
    QStringLiteral("SELECT Num, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements WHERE NumSoc = ? ");

}  // namespace

// Without hooks the loader points to its own do-nothing object, so m_crochets needs no null test.
// Hooks passed in are not owned and must outlive the loader.
ChargeurSuivi::ChargeurSuivi(CrochetsSuivi* crochets) : m_crochets(crochets ? crochets : &m_sansCrochets) {}

// Resets all that AjouterLigne compares with, so callers that feed rows themselves must call it
// before the first one. The hooks' Preparer is called by Charger, not here.
void ChargeurSuivi::Commencer(const Entrees& entrees) {
  m_entrees = entrees;
  m_resultat = Resultat();
  m_index.clear();
  m_rechercheMinuscule = entrees.recherche.toLower();
  m_clePrecedente.clear();
  m_moisPrecedent.clear();
  m_groupePrecedent.clear();
  m_cleNoeudGroupe.clear();
  m_nbGroupe = 0;
  m_compteurMots = 0;
}

// The first node with a key wins. Its position is stored before the append, while the size still
// equals the index it will get.
void ChargeurSuivi::AjouterNoeud(NoeudSuivi noeud) {
  if (m_index.contains(noeud.cle)) return;
  m_index.insert(noeud.cle, int(m_resultat.noeuds.size()));
  m_resultat.noeuds.append(std::move(noeud));
}

ChargeurSuivi::Resultat ChargeurSuivi::Charger(Base& base, const Entrees& entrees) {
  Commencer(entrees);
  m_crochets->Preparer(entrees.recherche);
  const QVariantList parametres{entrees.numSoc};
  auto lienGris = [this] { AjouterNoeud(Noeud(Suivi::kCleToutCharger, Suivi::kTexteToutCharger, Suivi::kGris)); };
  // Tells the loop to stop after a read error; the nodes already built are kept.
  auto interrompre = [this](const Enregistrements& lignes) {
    if (!lignes.Erreur().EstErreur()) return false;
    m_resultat.lectureInterrompue = true;
    Logs::LogErreur(QStringLiteral("FormProspect.InitSuivi"), lignes.Erreur().code, lignes.Erreur().description);
    return true;
  };
  bool restent = false;
  if (entrees.antechrono) {
    AjouterNoeud(Noeud(Suivi::kCleVide, QStringLiteral(" ")));
    Enregistrements lignes =
        base.OuvrirEnregistrements(kColonnes + QStringLiteral("ORDER BY DateEvenement DESC, Num DESC"), parametres);
    interrompre(lignes);
    // The limit counts months and groups, not rows: a row that joins the current group adds
    // nothing, one that opens a month and a group adds two, so the count can go from 19 to 21.
    while (!lignes.EstFin() && (m_resultat.entrees < Suivi::kEntreesAntechrono || entrees.toutCharger)) {
      ++m_resultat.lignesLues;
      AjouterLigne(LireLigne(lignes));
      lignes.Suivant();
      if (interrompre(lignes) || m_resultat.entrees > Suivi::kEntreesMax) break;
    }
    restent = !lignes.EstFin();
  } else if (entrees.toutCharger) {
    Enregistrements lignes =
        base.OuvrirEnregistrements(kColonnes + QStringLiteral("ORDER BY DateEvenement, Num"), parametres);
    interrompre(lignes);
    while (!lignes.EstFin()) {
      ++m_resultat.lignesLues;
      AjouterLigne(LireLigne(lignes));
      lignes.Suivant();
      if (interrompre(lignes) || m_resultat.entrees > Suivi::kEntreesMax) break;
    }
  } else {
    // Only the window is read: the newest rows and one more, which tells
    // whether older rows lie before it.
    QList<LigneSuivi> fenetre;
    Enregistrements lignes = base.OuvrirEnregistrements(
        kColonnes + QStringLiteral("ORDER BY DateEvenement DESC, Num DESC LIMIT %1").arg(Suivi::kFenetreChrono + 1),
        parametres);
    interrompre(lignes);
    while (!lignes.EstFin()) {
      // Rows arrive newest first; prepending restores the ascending order.
      fenetre.prepend(LireLigne(lignes));
      lignes.Suivant();
      if (interrompre(lignes)) break;
    }
    lignes.Fermer();
    m_resultat.lignesLues = int(fenetre.size());
    // With 32 rows read, the oldest only proves that more exist: it is removed, 31 are walked, and
    // the link is added first so that it tops the tree. lignesLues stays at 32.
    if (fenetre.size() > Suivi::kFenetreChrono) {
      fenetre.removeFirst();
      lienGris();
    }
    for (const LigneSuivi& ligne : std::as_const(fenetre)) {
      AjouterLigne(ligne);
      if (m_resultat.entrees > Suivi::kEntreesMax) break;
    }
  }
  // Newest first, the blank node already heads the list, so adding it again here does nothing.
  // Oldest first, it closes the list, which the search for the final group below relies on.
  if (entrees.antechrono && restent && !entrees.toutCharger)
    lienGris();
  else
    AjouterNoeud(Noeud(Suivi::kCleVide, QStringLiteral(" ")));

  const QList<NoeudSuivi>& noeuds = m_resultat.noeuds;
  // The last node is the blank one, so the node before it is normally a text line of the newest
  // group, and its parent is that group: "s12", its line, "Vide" gives "s12".
  if (noeuds.size() > 5 && !entrees.antechrono) {
    m_resultat.groupeFinal = noeuds.at(noeuds.size() - 2).parent;
    m_resultat.deplierGroupeFinal = m_resultat.lignesLues < 6;
  }
  return m_resultat;
}

void ChargeurSuivi::AjouterLigne(const LigneSuivi& ligne) {
  if (ligne.utilisateur == Evenements::kSupprime || ligne.sansUtilisateur || ligne.sansDetail ||
      ligne.detail.isEmpty())
    return;
  // An empty search is contained in every text, so all rows then pass.
  if (!ligne.detail.toLower().contains(m_rechercheMinuscule)) return;
  const QString texteDate = TexteDate(ligne.date);
  // Neighbouring rows with the same date text and the same first 200 characters count as
  // duplicates, whatever their number or user; the second reaches neither the tree nor the hooks.
  const QString cle = texteDate + ligne.detail.left(200);
  if (cle == m_clePrecedente) return;
  m_clePrecedente = cle;

  QString texte = ligne.detail;
  const qsizetype lienOutlook = texte.indexOf(Evenements::kLienOutlook);
  if (lienOutlook >= 0) texte.truncate(lienOutlook);
  const QStringList lignes = texte.split(QStringLiteral("\r\n"));
  const QString typeGroupe = TypeEvenement(ligne.detail);
  const QString texteEvenement = u' ' + texteDate + u' ' + ligne.detail;
  // These rows go to the hooks alone. They return before the month and group state is touched, so
  // they do not split a group whose rows surround them.
  if (texteEvenement.contains(QStringLiteral("(PRC")) && !texteEvenement.contains(QStringLiteral("rappel"))) {
    m_crochets->Ligne(ligne, texteEvenement, m_entrees.recherche);
    return;
  }

  const QString mois = Suivi::LegendeMois(ligne.date);
  if (mois != m_moisPrecedent) {
    // The first month gets no separator: the list is then empty or holds just the blank node or
    // the link.
    if (m_resultat.noeuds.size() > 1) {
      const QString legende = mois == Suivi::kCleSansDate ? Suivi::kTexteSansDate : mois;
      AjouterNoeud(Noeud(mois, kSeparateurMois + legende, Suivi::kGris));
      ++m_resultat.entrees;
    }
    m_moisPrecedent = mois;
  }

  const QString cleGroupe = Evenements::TexteJour(ligne.date) + u' ' + typeGroupe + QStringLiteral(" [") +
                            ligne.utilisateur + u']';
  int stylé = -1;
  // Only neighbouring rows merge. The second row rewrites the group's title with a count and
  // without the time: "05/03/2024 14:00 Formation [u1]" becomes "05/03/2024 Formation [u1]  (2)".
  if (cleGroupe == m_groupePrecedent) {
    ++m_nbGroupe;
    if (const auto groupe = m_index.constFind(m_cleNoeudGroupe); groupe != m_index.constEnd())
      m_resultat.noeuds[*groupe].texte = cleGroupe + QStringLiteral("  (") + QString::number(m_nbGroupe + 1) + u')';
    // For event 57 as second row of its group, the blank line gets the key "E57o01" and the time
    // line "E57o11". Text-line keys have a blank after the "o", so they cannot clash. The look
    // goes to the last line added here, not to the group.
    const QString base = u'E' + QString::number(ligne.num);
    stylé = AjouterTexte(base + QStringLiteral("o0") + QString::number(m_nbGroupe), m_cleNoeudGroupe,
                          QStringLiteral(" "), false);
    if (ligne.date.time() != QTime(0, 0))
      stylé = AjouterTexte(base + QStringLiteral("o1") + QString::number(m_nbGroupe), m_cleNoeudGroupe,
                            kAvantHeure + Evenements::TexteHeure(ligne.date) + kApresHeure, false);
  } else {
    m_cleNoeudGroupe = u's' + QString::number(ligne.num);
    m_groupePrecedent = cleGroupe;
    m_nbGroupe = 0;
    ++m_resultat.entrees;
    // An undated task shows its creation day, since 01/01/2030 is only a marker.
    const QString jour = Evenements::EstSansDate(ligne.date) ? Evenements::TexteJour(ligne.creation)
                                                              : Evenements::TexteDateHeure(ligne.date);
    stylé = AjouterTexte(m_cleNoeudGroupe, QString(),
                          jour + u' ' + typeGroupe + QStringLiteral(" [") + ligne.utilisateur + u']', false);
  }
  if (stylé >= 0) StylerNoeud(stylé, ligne, typeGroupe);
  AjouterLignesTexte(ligne, lignes, m_cleNoeudGroupe);
  m_crochets->Ligne(ligne, texteEvenement, m_entrees.recherche);
}

// Returns the new node's index, or -1 when the key exists; callers must test it before using it on
// the list.
int ChargeurSuivi::AjouterTexte(const QString& cle, const QString& parent, const QString& texte, bool fondRecherche) {
  if (m_index.contains(cle)) return -1;
  NoeudSuivi noeud = Noeud(cle, texte);
  noeud.parent = parent;
  if (fondRecherche) noeud.fond = Suivi::kFondRecherche;
  AjouterNoeud(std::move(noeud));
  return int(m_resultat.noeuds.size() - 1);
}

void ChargeurSuivi::StylerNoeud(int index, const LigneSuivi& ligne, const QString& typeGroupe) {
  NoeudSuivi& noeud = m_resultat.noeuds[index];
  noeud.gras = ligne.date > ligne.creation && !Evenements::EstRealise(ligne.detail);
  noeud.couleur = CouleurDuType(TypeEvenement(ligne.detail + u' '), typeGroupe);
  noeud.deplie = !m_entrees.recherche.isEmpty();
}

// Widths are estimated in twips, as no font is measured here. At 5000 twips and 125 per character,
// a line of 40 characters stays whole and one of 41 is wrapped between words.
void ChargeurSuivi::AjouterLignesTexte(const LigneSuivi& ligne, const QStringList& lignes, const QString& cleGroupe) {
  const int largeur = m_entrees.largeurTwips;
  const bool recherche = !m_entrees.recherche.isEmpty();
  auto contientRecherche = [&](const QString& texte) { return recherche && texte.toLower().contains(m_rechercheMinuscule); };
  const QString debut = u'E' + QString::number(ligne.num) + u'o';
  for (int i = 0; i < lignes.size(); ++i) {
    const QString& texte = lignes.at(i);
    if (texte.trimmed().isEmpty() || texte.contains(QStringLiteral("Processus ("))) continue;
    auto cle = [&](int mots) -> QString { return debut + AvecBlanc(i) + u' ' + AvecBlanc(mots); };
    int dernier = -1;
    if (qint64(texte.size()) * 125 > largeur) {
      const QStringList mots = texte.split(u' ');
      const int coupe = int(std::lround(largeur / 107.0));
      QString morceau;
      for (int j = 0; j < mots.size(); ++j) {
        morceau += u' ' + mots.at(j);
        // The word that takes the piece past the width closes it: at 5000 twips, from 42
        // characters with the leading blank. The node then holds at most 47 characters (5000 /
        // 107, rounded).
        if (qint64(morceau.size()) * 120 > largeur) {
          const int index = AjouterTexte(cle(j), cleGroupe, morceau.left(coupe), contientRecherche(morceau));
          if (index >= 0) dernier = index;
          morceau.clear();
        }
      }
      // Kept between lines and rows: a later short line ends its key with this count, 0 until a
      // line has been wrapped. It exceeds every j, so the remainder's key differs from those of
      // the earlier pieces.
      m_compteurMots = int(mots.size());
      if (!morceau.isEmpty()) {
        const int index = AjouterTexte(cle(m_compteurMots), cleGroupe, morceau, false);
        if (index >= 0) dernier = index;
      }
    } else {
      dernier = AjouterTexte(cle(m_compteurMots), cleGroupe, texte, contientRecherche(texte));
    }
    if (dernier >= 0 && texte.startsWith(QStringLiteral("Campagne"))) m_resultat.noeuds[dernier].couleur = Suivi::kBleuCampagne;
  }
}
