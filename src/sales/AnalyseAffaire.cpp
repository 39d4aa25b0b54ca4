#include "sales/AnalyseAffaire.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/MessageBox.h"
#include "core/PairesTexte.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/TraitementChaines.h"
#include "sales/AffaireStore.h"
#include "sales/MarqueurAffaire.h"
#include "sales/SuiviAffaire.h"

#include <QStringMatcher>
#include <charconv>
#include <cmath>

namespace AnalyseAffaire {

namespace {

using TraitementChaines::NormaliserTexte;

// A word looked for in many texts: its search table made once.
class Mot {
 public:
  explicit Mot(const QString& mot = QString()) : m_mot(mot), m_vide(mot.isEmpty()), m_chercheur(mot) {}
  bool Dans(const QString& texte) const { return !m_vide && m_chercheur.indexIn(texte) >= 0; }
  // The same, the search skipped when the text's pieces cannot hold the word.
  bool Dans(const QString& texte, const PairesTexte& paires) const {
    return !m_vide && paires.PeutContenir(m_mot) && m_chercheur.indexIn(texte) >= 0;
  }

 private:
  QString m_mot;
  bool m_vide;
  QStringMatcher m_chercheur;
};

QList<Mot> Mots(const QStringList& mots) {
  QList<Mot> liste;
  for (const QString& mot : mots) liste << Mot(mot);
  return liste;
}

bool Contient(const QString& t, const PairesTexte& paires, const QList<Mot>& mots) {
  for (const Mot& mot : mots)
    if (mot.Dans(t, paires)) return true;
  return false;
}

const QStringList kNegatifs = {QStringLiteral(" TROP "), QStringLiteral(" MALHEUREUSEMENT "), QStringLiteral(" MIEUX "),
                               QStringLiteral(" MAIS "), QStringLiteral(" PAS SUITE "), QStringLiteral(" AFFAIRE PERDUE ")};
const QStringList kPositifs = {QStringLiteral(" VEUILLEZ TROUVER "), QStringLiteral(" SIGNEE "),
                               QStringLiteral(" VOUS TROUVEREZ "), QStringLiteral(" AFFAIRE GAGNEE "),
                               QStringLiteral(" VALIDONS ")};
const QStringList kReportes = {QStringLiteral(" PAS ENCORE "), QStringLiteral(" REFLEXIONS "),
                               QStringLiteral(" AFFAIRE REPORTEE ")};


// The digits of texte from debut to debut + n as a number; -1 when one is not a digit.
int Chiffres(const QString& texte, int debut, int n) {
  int valeur = 0;
  for (int i = debut; i < debut + n; ++i) {
    const QChar c = texte[i];
    if (c < u'0' || c > u'9') return -1;
    valeur = valeur * 10 + (c.unicode() - u'0');
  }
  return valeur;
}

// The analysis compares the journal's wall-clock dates and times as they are
// written: they are held without a time zone, as a day and a time compared
// in that order, with the day's parts kept for writing it.
struct Moment {
  bool valide = false;
  QDate jour;
  QTime heure;
  int annee = 0, mois = 0, quantieme = 0;
};

Moment Mural(const QDate& jour, const QTime& heure) {
  Moment m;
  if (!jour.isValid() || !heure.isValid()) return m;
  m.valide = true;
  m.jour = jour;
  m.heure = heure;
  jour.getDate(&m.annee, &m.mois, &m.quantieme);
  return m;
}

// a later than b (both valid).
bool Apres(const Moment& a, const Moment& b) { return a.jour > b.jour || (a.jour == b.jour && a.heure > b.heure); }

// The store's "YYYY-MM-DD HH:MM:SS" read directly (every row holds it),
// any other form through the date reader.
Moment Instant(const QString& texte) {
  if (texte.size() >= 19 && texte[4] == u'-' && texte[7] == u'-' && texte[10] == u' ') {
    const int annee = Chiffres(texte, 0, 4), mois = Chiffres(texte, 5, 2), quantieme = Chiffres(texte, 8, 2);
    const QDate jour(annee, mois, quantieme);
    const QTime heure(Chiffres(texte, 11, 2), Chiffres(texte, 14, 2), Chiffres(texte, 17, 2));
    if (jour.isValid() && heure.isValid()) {
      Moment m;
      m.valide = true;
      m.jour = jour;
      m.heure = heure;
      m.annee = annee;
      m.mois = mois;
      m.quantieme = quantieme;
      return m;
    }
  }
  const std::optional<QDateTime> lu = Dates::LireDate(texte);
  return lu && lu->isValid() ? Mural(lu->date(), lu->time()) : Moment();
}

// Two digits into out from position i.
void Deux(QChar* out, int i, int n) {
  out[i] = QChar(u'0' + n / 10);
  out[i + 1] = QChar(u'0' + n % 10);
}

// "dd/mm/yyyy" (a four-digit year, as every stored date has).
QString JourTexte(const Moment& instant) {
  if (!instant.valide) return QString();
  const int annee = instant.annee, mois = instant.mois, jour = instant.quantieme;
  if (annee < 1000 || annee > 9999) {
    QString texte(6, Qt::Uninitialized);
    Deux(texte.data(), 0, jour);
    texte[2] = u'/';
    Deux(texte.data(), 3, mois);
    texte[5] = u'/';
    return texte + QString::number(annee);
  }
  QString texte(10, Qt::Uninitialized);
  QChar* p = texte.data();
  Deux(p, 0, jour);
  p[2] = u'/';
  Deux(p, 3, mois);
  p[5] = u'/';
  Deux(p, 6, annee / 100);
  Deux(p, 8, annee % 100);
  return texte;
}

// "dd/mm/yyyy hh:mm" at the end of texte, cut to 16 characters (a year of
// five digits loses the minutes' last one, as the 16-character field does).
void AjouterJourHeure(QString& texte, const Moment& instant) {
  if (!instant.valide) return;
  const qsizetype i = texte.size();
  if (instant.annee < 1000 || instant.annee > 9999) {
    QString jourHeure = JourTexte(instant);
    jourHeure.resize(jourHeure.size() + 6);
    QChar* p = jourHeure.data() + jourHeure.size() - 6;
    p[0] = u' ';
    Deux(p, 1, instant.heure.hour());
    p[3] = u':';
    Deux(p, 4, instant.heure.minute());
    texte += QStringView(jourHeure).left(16);
    return;
  }
  texte.resize(i + 16);
  QChar* p = texte.data() + i;
  Deux(p, 0, instant.quantieme);
  p[2] = u'/';
  Deux(p, 3, instant.mois);
  p[5] = u'/';
  Deux(p, 6, instant.annee / 100);
  Deux(p, 8, instant.annee % 100);
  p[10] = u' ';
  Deux(p, 11, instant.heure.hour());
  p[13] = u':';
  Deux(p, 14, instant.heure.minute());
}

// A node key: a prefix, a separator and a number, written in one string.
QString Cle(const QString& prefixe, QLatin1StringView separateur, qint64 nombre) {
  char chiffres[24];
  const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, nombre).ptr;
  QString cle;
  cle.reserve(prefixe.size() + separateur.size() + (fin - chiffres));
  cle += prefixe;
  cle += separateur;
  cle += QLatin1StringView(chiffres, fin - chiffres);
  return cle;
}

// The caption date of a stage reached by the event (" dd/mm/yyyy"), made
// once per event however many stages it reaches.
class LegendeEvenement {
 public:
  explicit LegendeEvenement(const Moment& date) : m_date(date) {}
  const QString& Texte() {
    if (!m_pret) {
      m_texte = u' ' + JourTexte(m_date);
      m_pret = true;
    }
    return m_texte;
  }

 private:
  const Moment& m_date;
  QString m_texte;
  bool m_pret = false;
};

void Marquer(EtatEtape& etape, const Evenement& e, LegendeEvenement& legende, const QColor& couleur) {
  etape.numItemEvt = e.num;
  etape.fond = couleur;
  etape.legendePip = legende.Texte();
  etape.coche = true;
}

// Equal texts, the lengths compared first.
bool Egal(const QString& a, QStringView b) { return a.size() == b.size() && a == b; }

// The text holds "(OTL" (the opening bracket looked for first).
bool Otl(QStringView texte) { return texte.contains(u'(') && texte.contains(u"(OTL"); }

// The follow-up node of the event and its lines.
// type: the event's type label; u: the label of its text followed by a blank
// (the colour rules read that one).
void AjouterNoeuds(const Evenement& e, const Moment& date, int largeur, const QString& type, const QString& u,
                   QList<NoeudSuivi>& noeuds) {
  NoeudSuivi noeud;
  noeud.cle = Cle(QString(), QLatin1StringView("s"), e.num);
  // An entry created at its own date (the journal's reader shares the two texts) is not read twice.
  const Moment creation = e.dateCreation.isSharedWith(e.dateEvenement) ? date : Instant(e.dateCreation);
  const bool sansDate = date.valide && date.annee == 2030 && date.mois == 1 && date.quantieme == 1;
  const Moment& affichee = sansDate ? creation : date;
  noeud.texte.reserve(16 + 1 + type.size() + 2 + e.utilisateur.size() + 1);
  AjouterJourHeure(noeud.texte, affichee);
  noeud.texte += u' ' + type + QStringLiteral(" [") + e.utilisateur + u']';
  noeud.gras = !(e.detail.contains(u'â') && e.detail.contains(u"Tâche exécutée")) && date.valide && creation.valide && date.jour > creation.jour;
  if (Egal(u, u"Contact téléphonique") || Egal(u, u"Contact E-mail")) noeud.couleur = QColor(51, 85, 204);
  if (Egal(u, u"Bon de commande / Devis")) noeud.couleur = QColor(192, 64, 0);
  if (Egal(u, u"Facturation / Règlement") || Egal(type, u"Avis négatif")) noeud.couleur = QColor(192, 64, 0);
  if (Egal(u, u"Rendez-vous / Entretien") || Egal(type, u"Avis positif")) noeud.couleur = QColor(0, 192, 0);
  const QString cle = noeud.cle;
  noeuds << std::move(noeud);

  // One child per line that is not blank; the lines are cut at CR LF.
  const QStringView detail(e.detail);
  qsizetype debut = 0;
  for (int j = 0; debut <= detail.size(); ++j) {
    qsizetype fin = detail.indexOf(u"\r\n", debut);
    if (fin < 0) fin = detail.size();
    const QStringView vue = detail.mid(debut, fin - debut);
    debut = fin + 2;
    if (vue.trimmed().isEmpty()) continue;
    if (vue.size() * 110 <= largeur) {
      // A text of one line is its own child's text (shared, not copied).
      if (!Otl(vue))
        noeuds << NoeudSuivi{cle, Cle(cle, QLatin1StringView(" L "), j), vue.size() == detail.size() ? e.detail : vue.toString()};
      continue;
    }
    const QList<QStringView> mots = vue.split(u' ');
    QString morceau;
    const QString debutCle = cle + QStringLiteral("L ") + QString::number(j) + QStringLiteral("  ");
    for (int k = 0; k < mots.size(); ++k) {
      morceau += u' ';
      morceau += mots[k];
      if (morceau.size() * 110 > largeur) {
        if (!Otl(morceau)) noeuds << NoeudSuivi{cle, Cle(debutCle, QLatin1StringView(""), k), morceau};
        morceau.clear();
      }
    }
    if (!morceau.isEmpty() && !Otl(morceau))
      noeuds << NoeudSuivi{cle, Cle(debutCle, QLatin1StringView(""), mots.size()), morceau};
  }
}

}  // namespace

std::optional<QList<Evenement>> LireJournal(Base& base, qint64 numSoc) {
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements WHERE NumSoc = ? "
                     "ORDER BY DateEvenement, Num"),
      {numSoc});
  if (!e.EstOuvert()) return std::nullopt;
  QList<Evenement> evenements;
  // Most entries are created at their own date, and a journal is written by
  // few users: a text equal to the one it repeats shares its storage.
  QByteArray octetsUtilisateur;
  QString utilisateur;
  for (; !e.EstFin(); e.Suivant()) {
    Evenement ev{e.Entier(0), e.Texte(1), QString(), QString(), e.Texte(4)};
    ev.dateCreation = e.Octets(2) == e.Octets(1) ? ev.dateEvenement : e.Texte(2);
    if (const QByteArrayView lu = e.Octets(3); lu != octetsUtilisateur || utilisateur.isNull() != lu.isNull()) {
      octetsUtilisateur = lu.toByteArray();
      utilisateur = e.Texte(3);
    }
    ev.utilisateur = utilisateur;
    evenements.append(std::move(ev));
  }
  if (e.Erreur().EstErreur()) return std::nullopt;
  return evenements;
}

Resultat Analyser(const Donnees& d) {
  static const QList<Mot> negatifs = Mots(kNegatifs), positifs = Mots(kPositifs), reportes = Mots(kReportes);
  static const Mot opportunite(QStringLiteral("OPPORTUNITE D AFFAIRE")), perdue(QStringLiteral(" AFFAIRE PERDUE ")),
      gagnee(QStringLiteral(" AFFAIRE GAGNEE ")), reporte(QStringLiteral(" AFFAIRE REPORTE")), prc(QStringLiteral("PRC"));
  Resultat r;
  r.noeuds.reserve(d.evenements.size() * 3 + 1);
  const int nb = std::min(d.bande.nbEtapes, EtapesVente::kPositions);
  const std::optional<QDateTime> debut = Dates::LireDate(d.dateDebut);
  const bool debutValide = debut && debut->date().isValid();
  const Moment minuitDebut = debutValide ? Mural(debut->date(), QTime(0, 0)) : Moment();

  // The keywords and labels of every stage, normalised once.
  struct Regle {
    QString detect, k1;
    Mot n1, n2, libelle;
    bool reponse = false;
  };
  std::array<Regle, EtapesVente::kPositions> regles;
  for (int i = 0; i < nb; ++i) {
    Regle& g = regles[i];
    g.detect = d.bande.positions[i].detect;
    g.reponse = g.detect.toLower() == u"analyse:reponse";
    const QStringList cles = QString(g.detect + u',').split(u',');
    g.k1 = cles.value(0);
    // An empty keyword would be found in every text: it stays empty and is not looked for.
    g.n1 = Mot(NormaliserTexte(g.k1));
    g.n2 = Mot(NormaliserTexte(cles.value(1)));
    const QString legende = d.bande.positions[i].legende;
    if (legende.size() >= 4) g.libelle = Mot(NormaliserTexte(legende));
  }

  // The cleaned text and the date of every event, then the type labels of
  // the events that get a node, read together.
  const qsizetype n = d.evenements.size();
  QList<QString> textes(n);
  QList<Moment> dates(n);
  QList<bool> montres(n, false);
  QStringList aTyper;
  aTyper.reserve(2 * n);
  for (qsizetype k = 0; k < n; ++k) {
    const Evenement& e = d.evenements[k];
    textes[k] = NormaliserTexte(SuiviAffaire::NettoyerTexteSuivi(e.detail).left(300)) + u' ';
    dates[k] = Instant(e.dateEvenement);
    if (prc.Dans(textes[k])) continue;
    if (debutValide && !(dates[k].valide && Apres(dates[k], minuitDebut))) continue;
    montres[k] = true;
    aTyper << e.detail << e.detail + u' ';
  }
  const QStringList types = TypesDEvenement(aTyper);
  qsizetype prochainType = 0;

  for (qsizetype k = 0; k < n; ++k) {
    const Evenement& e = d.evenements[k];
    const QString& t = textes[k];
    const Moment& date = dates[k];
    LegendeEvenement legende(date);
    const PairesTexte paires(t);
    if (opportunite.Dans(t, paires)) {
      r.numEvtAff = e.num;
      r.texteAffaire = e.detail;
    }
    if (e.detail.startsWith(u"Creation ") && !r.etapes[0].coche && nb > 0) {
      Marquer(r.etapes[0], e, legende, kAtteinte);
      r.etapes[0].actif = false;
      r.reussiteAffaire = 7;
    }
    if (perdue.Dans(t, paires)) {
      r.issue = 2;
      r.indicateurs[2] = true;
    }
    if (gagnee.Dans(t, paires)) {
      r.issue = 0;
      r.indicateurs[0] = true;
    }
    if (reporte.Dans(t, paires)) {
      r.issue = 1;
      r.indicateurs[1] = true;
    }
    // A "PRC" text, or one dated before the start: no stage, no node.
    if (!montres[k]) continue;

    const bool indication = e.detail.startsWith(u"Indication :");
    std::optional<bool> receptionMail;  // looked for once, when a reply stage asks
    for (int i = 0; i < nb; ++i) {
      const Regle& g = regles[i];
      EtatEtape& etape = r.etapes[i];
      if (g.detect.size() > 2 && (etape.numItemEvt == 0 || g.reponse)) {
        bool mailRecu = false;
        if (g.reponse && !indication && etape.numItemEvt == 0) {
          if (!receptionMail) receptionMail = e.detail.contains(u"Réception E-mail");
          mailRecu = *receptionMail;
        }
        if (g.reponse && (indication || mailRecu)) {
          if (Contient(t, paires, negatifs)) {
            Marquer(etape, e, legende, kNegative);
            r.reussiteAffaire = 5;
          }
          if (Contient(t, paires, positifs)) {
            Marquer(etape, e, legende, kPositive);
            r.reussiteAffaire = 95;
          }
          if (Contient(t, paires, reportes)) {
            Marquer(etape, e, legende, kReportee);
            r.reussiteAffaire = 50;
          }
        }
        if (g.k1 != u"analyse:reponse") {
          if (g.n1.Dans(t, paires) || g.n2.Dans(t, paires)) {
            Marquer(etape, e, legende, kAtteinte);
            etape.actif = false;
            r.reussiteAffaire = std::max(r.reussiteAffaire, d.bande.reussiteEtape[i]);
          }
        }
      }
      if (g.libelle.Dans(t, paires)) {
        Marquer(etape, e, legende, kAtteinte);
        etape.actif = true;
        r.reussiteAffaire = d.bande.reussiteEtape[i];
      }
    }
    AjouterNoeuds(e, date, d.largeurArbre, types[prochainType], types[prochainType + 1], r.noeuds);
    prochainType += 2;
  }

  if (!d.evenements.isEmpty()) {
    bool atteinte = false;
    for (int i = nb - 1; i >= 0; --i) {
      EtatEtape& etape = r.etapes[i];
      if (!atteinte && etape.fond != kAttente) atteinte = true;
      if (!atteinte) continue;
      if (etape.fond == kAttente) etape.fond = kDepassee;
      etape.libelle = kLibelleAtteint;
    }
  }

  if (!r.noeuds.isEmpty()) {
    const NoeudSuivi& dernier = r.noeuds.last();
    r.cleSelection = dernier.cle;
    if (!dernier.parent.isEmpty()) {
      int enfants = 0;
      for (const NoeudSuivi& n : r.noeuds) enfants += n.parent == dernier.parent;
      r.replierParent = enfants > 5;
    }
  }
  r.noeuds << NoeudSuivi{QString(), QStringLiteral("Vide"), QStringLiteral(" ")};

  r.duree = debutValide ? debut->date().daysTo(d.aujourdhui) : 0;
  double reste = 180.0 - double(r.duree);
  if (reste > 2000) reste = 1;
  const int reussite = int(std::floor(double(r.reussiteAffaire) * (reste / 180.0)));
  r.reussiteAffaire = std::clamp(reussite, 0, 100);
  r.infoPlus = QStringLiteral("Durée ") + QString::number(r.duree) + QStringLiteral(" j   Réussite ") +
               QString::number(r.reussiteAffaire) + QStringLiteral(" %  ");
  return r;
}

void Appliquer(const Resultat& resultat, FormAffairesEtat& etat) {
  for (ChampsAffaire::Emplacement& slot : etat.champs) slot.valeur.clear();
  if (resultat.numEvtAff) {
    etat.NumEvtAff = *resultat.numEvtAff;
    AffaireStore::LireTexte(resultat.texteAffaire, etat);
  }
  etat.ReussiteAffaire = resultat.reussiteAffaire;
}

Coche Cocher(Base& base, FormAffairesEtat& etat, const Resultat& strip, const Case& c, ArbreAffaires::Arbre& liste,
             const QDateTime& maintenant) {
  Coche reponse;
  if (c.index < 0 || c.index >= EtapesVente::kPositions || etat.NumSoc <= 0) return reponse;
  const QDate aujourdhui = maintenant.date();
  if (c.coche) {
    QString texte = etat.bande.positions[c.index].legende;
    QDate jour = aujourdhui;
    if (strip.etapes[c.index].fond != kAttente) {
      auto datePip = [&strip](int i) -> std::optional<QDate> {
        if (i < 0 || i >= EtapesVente::kPositions) return std::nullopt;
        const QString legende = strip.etapes[i].legendePip.trimmed();
        if (legende.size() < 6) return std::nullopt;
        const std::optional<QDateTime> date = Dates::LireDate(legende);
        return date && date->date().isValid() ? std::optional<QDate>(date->date()) : std::nullopt;
      };
      const std::optional<QDateTime> dateDeb = Dates::LireDate(etat.DateDeb);
      if (const auto suivante = datePip(c.index + 1)) {
        jour = *suivante;
      } else if (const auto precedente = datePip(c.index - 1);
                 c.index >= 2 && precedente && dateDeb && *precedente > dateDeb->date()) {
        jour = *precedente;
      }
    }
    if (jour != aujourdhui)
      texte = QStringLiteral("Le ") + aujourdhui.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" vous avez écrit :\r\n") + texte;
    JournalEvenements::Entree entree;
    entree.numSoc = etat.NumSoc;
    entree.dateCreation = Horloge::TexteBase(maintenant);
    entree.dateEvenement = Horloge::TexteBase(QDateTime(jour, maintenant.time()));
    entree.utilisateur = Principale::Utilisateur();
    entree.detail = texte;
    entree.dtMAJ = entree.dateCreation;
    const std::optional<qint64> num = JournalEvenements::Ajouter(base, entree);
    if (!num) return reponse;
    etat.NumEvtChoisi = *num;
    reponse.numItemEvt = *num;
  } else {
    if (!JournalEvenements::Supprimer(base, strip.etapes[c.index].numItemEvt)) {
      AfficherMessage(AffaireStore::kTexteEchec, 0);
      return reponse;
    }
    reponse.numItemEvt = -1;
  }
  reponse.ecrit = true;

  // The company becomes a followed deal unless it is listed in a followed branch.
  QString racine;
  for (const ArbreAffaires::Noeud* n = liste.Trouver(ArbreAffaires::CleAffaire(etat.NumSoc)); n;
       n = n->parent.isEmpty() ? nullptr : liste.Trouver(n->parent))
    racine = n->cle;
  if (!racine.contains(u"SUIVIE") && MarqueurAffaire::Ecrire(base, etat.NumSoc, MarqueurAffaire::kSuivie))
    reponse.deplace = liste.Deplacer(etat.NumSoc, ArbreAffaires::kRacineSansProposition);
  return reponse;
}

}  // namespace AnalyseAffaire
