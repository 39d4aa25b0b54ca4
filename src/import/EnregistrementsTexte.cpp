#include "import/EnregistrementsTexte.h"

#include "core/TraitementChaines.h"
#include "import/AnalyseFichier.h"

namespace Reprise {

namespace {

using TraitementChaines::NormaliserTexte;
using TraitementChaines::SansBlancs;

// Lines of a record are read whole.
constexpr qsizetype kLigneMax = qsizetype(1) << 30;
constexpr qsizetype kLongueurCleSociete = 50;

QString Case(const QStringList& cellules, int colonne) {
  return colonne >= 0 && colonne < cellules.size() ? cellules.at(colonne) : QString();
}

QString Email(const QString& cellule) {
  const QString email = SansBlancs(cellule);
  return email.contains(u'@') ? email : QString();
}

}  // namespace

ColonnesCles ResoudreColonnes(EtatReprise& etat) {
  ColonnesCles c;
  const int derniere = std::min(etat.DerniereColonne(), kNbColonnesMax - 1);
  for (int i = 0; i <= derniere; ++i) {
    QString& champ = etat.ChampColonne[static_cast<size_t>(i)];
    if (champ == u"RAISONSOCIALE") {
      if (c.raisonSociale == -1) c.raisonSociale = i;
      else champ.clear();
    } else if (champ == u"EMAIL") {
      if (c.email == -1) c.email = i;
    } else if (champ == u"NOM") {
      c.nom = i;
    } else if (champ == u"PRENOM") {
      c.prenom = i;
    } else if (champ == u"CP") {
      c.cp = i;
    } else if (champ == u"TELEPHONE") {
      c.telephone = i;
    } else if (champ == u"MOBILE") {
      c.mobile = i;
    } else if (champ == u"LIGNE DIRECTE") {
      c.ligneDirecte = i;
    } else if (champ == u"EMAIL CONTACT") {
      c.emailContact = i;
    } else if (champ == u"DETAIL") {
      c.detail = i;
    } else if (champ == u"NOMCONTACT") {
      c.nomContact = i;
    }
  }
  return c;
}

LecteurEnregistrements::LecteurEnregistrements(const QString& chemin, Encodage encodage)
    : m_lignes(chemin, encodage) {}

QString LecteurEnregistrements::Suivant() {
  QString enregistrement = m_lignes.Suivante(kLigneMax);
  while (enregistrement.count(u'"') % 2 != 0 && !m_lignes.Fin())
    enregistrement += QStringLiteral("\r\n") + m_lignes.Suivante(kLigneMax);
  return enregistrement;
}

double LecteurEnregistrements::Part() const { return m_lignes.Part(); }

QStringList Cellules(const QString& enregistrement, const QString& separateur) {
  QString texte;
  texte.reserve(enregistrement.size());
  qsizetype guillemets = 0;
  const bool unCaractere = separateur.size() == 1;
  const bool retourChariot = separateur == u"\r\n";
  for (QChar c : enregistrement) {
    if (c == u'"') ++guillemets;
    const bool separateurCite = guillemets % 2 != 0 && ((unCaractere && c == separateur.front()) ||
                                                       (retourChariot && (c == u'\r' || c == u'\n')));
    if (!separateurCite) texte += c;
  }
  texte.remove(u'"');
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  return Decouper(texte, separateur);
}

ValeursEnregistrement Valeurs(const QStringList& cellules, const ColonnesCles& c) {
  ValeursEnregistrement v;
  for (const QString& cellule : cellules)
    if (!SansBlancs(cellule).isEmpty()) v.vide = false;
  v.cleSociete = NormaliserTexte(Case(cellules, c.raisonSociale)).left(kLongueurCleSociete);
  v.emailSociete = Email(Case(cellules, c.email));
  v.emailContact = Email(Case(cellules, c.emailContact));
  v.nom = SansBlancs(Case(cellules, c.nom));
  v.prenom = SansBlancs(Case(cellules, c.prenom));
  v.nomContact = SansBlancs(Case(cellules, c.nomContact));
  v.telephone = SansBlancs(Case(cellules, c.telephone));
  v.mobile = SansBlancs(Case(cellules, c.mobile));
  v.ligneDirecte = SansBlancs(Case(cellules, c.ligneDirecte));
  v.detail = SansBlancs(Case(cellules, c.detail));
  v.cp = SansBlancs(Case(cellules, c.cp)).remove(u' ');

  if (v.cleSociete.isEmpty()) v.cleSociete = TraitementChaines::SocieteDepuisEmail(v.emailSociete);
  if (v.cleSociete.isEmpty()) v.cleSociete = TraitementChaines::SocieteDepuisEmail(v.emailContact);
  if (v.cleSociete.isEmpty() && v.emailSociete.indexOf(u'@') >= 1)
    v.cleSociete = NormaliserTexte(v.emailSociete.left(v.emailSociete.indexOf(u'@')));
  if (v.cleSociete.isEmpty() && c.nom >= 0)
    v.cleSociete = QStringLiteral("Particulier ") + NormaliserTexte(Case(cellules, c.nom));
  return v;
}

}  // namespace Reprise
