/*
 * Converts a firm's sales stages between the stored text, eight editable rows and a fixed
 * catalogue. Charger splits the text into rows and flags the catalogue entries it finds there;
 * DepuisCatalogue builds rows from such flags. Appliquer runs Verifier, joins the rows through
 * Texte and stores the result under EtapesVente::kCle. Charger, Texte and EtapesVente::Lire share
 * one field order, so a change to it must be made in all three.
 */
#include "sales/EditeurEtapes.h"

#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "sales/EtapesVente.h"

namespace EditeurEtapes {

namespace {

// The members follow the braces of kCatalogue, not the stored text: there the label comes first
// and the actor fifth.
struct EntreeCatalogue {
  const char* auteur;
  const char* libelle;
  const char* jplus;
  const char* reussite;
  const char* poids;
  const char* detect;
};

// An entry's position ties it to its flag in the selection lists, so both must keep the same
// order. Keywords may be parted by ";" here because Texte writes them with ",". Charger looks for
// the labels in saved texts, so a reworded label is no longer found in a text saved before.
constexpr EntreeCatalogue kCatalogue[] = {
    {"Système ", "Création contact/société", "00", "2", "01", "Creation auto;Création société"},
    {"Système ", "Qualification contact/société", "01", "2", "02", "Creation auto;Création société"},
    {"Agent       ", "Appel phonning", "00", "2", "03", "Appel vers le"},
    {"Agent       ", "Envoi courrier de demande de renseignement", "00", "2", "03", "Impression courrier"},
    {"Prospect ", "Demande informations produits/services", "00", "5", "04", "Réception E-mail"},
    {"Prospect ", "Réception courrier de demande de renseignement", "00", "5", "05", ""},
    {"Prospect ", "Demande evaluation/test/démonstration", "00", "5", "05", "Réception E-mail"},
    {"Agent       ", "Appel pour qualification", "00", "5", "06", "Appel vers le"},
    {"Agent       ", "Présentation du produit/service", "01", "15", "06", "Appel vers le;Envoi E-mail"},
    {"Agent       ", "Envoi courrier catalogue/brochure", "01", "15", "07", "Envoi E-mail"},
    {"Agent       ", "Envoi e-mail d'information", "01", "15", "08", "Envoi réussi;Envoi E-mail"},
    {"Agent       ", "Envoi courrier documentation", "01", "15", "09", "Impression courrier"},
    {"Agent       ", "Visite in situ", "05", "30", "10", "RDV,rendez-vous"},
    {"Prospect ", "Demande assistance technique", "03", "30", "11", "Appel telephonique du"},
    {"Agent       ", "Echange Support technique", "03", "30", "13", "Appel telephonique du"},
    {"Agent       ", "Démonstration à distance", "05", "25", "12", ""},
    {"Agent       ", "Seconde visite in situ", "09", "55", "10", ""},
    {"Prospect ", "Demande proposition commerciale/devis/tarifs", "10", "60", "14", "pourriez-vous,pouvez-vous"},
    {"Agent       ", "Etablissement d'une proposition commerciale", "11", "60", "15", "Saisie élément financier"},
    {"Agent       ", "Relance proposition commerciale", "20", "45", "16", ""},
    {"Prospect ", "Réponse sur proposition commerciale", "25", "70", "19", "analyse:reponse"},
    {"Agent       ", "Proposition services annexes", "25", "70", "19", ""},
    {"Prospect ", "Réponse sur services annexes", "25", "70", "19", "analyse:reponse"},
    {"Agent       ", "Livraison", "26", "100", "21", ""},
    {"Système ", "Courrier/email remerciement", "00", "100", "99", "Envoi auto. d'un E-mail"},
    {"Agent       ", "Enquête de satisfaction", "26", "100", "21", ""},
};

// Goes through an int to drop the padding: "05" gives "5" and "00" gives "0". A text that is not a
// whole number, the empty one included, comes back unchanged.
QString SansZeros(const QString& nombre) {
  bool ok = false;
  const int valeur = nombre.toInt(&ok);
  return ok ? QString::number(valeur) : nombre;
}

}  // namespace

const QStringList& Catalogue() {
  static const QStringList catalogue = [] {
    QStringList entrees;
    const QChar t = u'\t';
    for (const EntreeCatalogue& e : kCatalogue)
      entrees << QString::fromUtf8(e.auteur) + t + QString::fromUtf8(e.libelle) + QStringLiteral("\t\t\t\t") +
                     QString::fromUtf8(e.jplus) + t + QString::fromUtf8(e.reussite) + t + QString::fromUtf8(e.poids) + t +
                     QString::fromUtf8(e.detect) + t + QStringLiteral("01");
    return entrees;
  }();
  return catalogue;
}

QString LibelleCatalogue(const QString& entree) { return entree.section(u'\t', 1, 1); }

Chargement Charger(const QString& texte) {
  Chargement c;
  const QStringList morceaux = texte.split(u'|');
  // Since "|" ends an entry rather than parting two, the split yields one piece after the last
  // bar; the test on i + 1 drops it. An empty text therefore fills no row.
  for (int i = 0; i + 1 < morceaux.size() && i < kLignes; ++i) {
    const QStringList champs = morceaux[i].split(u';');
    Ligne& l = c.lignes[i];
    // The targets stand in the stored order of the fields. A missing field leaves its member
    // empty, and a seventh one is ignored.
    QString* cibles[] = {&l.libelle, &l.poids, &l.reussite, &l.jplus, &l.auteur, &l.detect};
    for (int f = 0; f < 6 && f < champs.size(); ++f) *cibles[f] = champs[f];
    if (!l.libelle.isEmpty()) c.derniereRemplie = i;
  }
  for (const QString& entree : Catalogue()) c.selection << texte.contains(LibelleCatalogue(entree));
  return c;
}

Reconstruction DepuisCatalogue(const QList<bool>& selection) {
  Reconstruction r;
  int k = 0;
  for (int j = 0; j < Catalogue().size() && j < selection.size(); ++j) {
    if (!selection[j]) continue;
    QString entree = Catalogue()[j];
    // Each pass halves a run of TABs, so the four after the label become two, then one. An entry
    // without keywords also loses its empty field, which moves the closing "01" from index 6 to
    // index 5.
    for (int passe = 0; passe < 4; ++passe) entree.replace(QStringLiteral("\t\t"), QStringLiteral("\t"));
    const QStringList parts = entree.split(u'\t');
    if (k < kLignes) {
      Ligne& l = r.lignes[k];
      l.auteur = parts.value(0);
      l.libelle = parts.value(1);
      l.jplus = SansZeros(parts.value(2));
      l.reussite = parts.value(3);
      l.poids = SansZeros(parts.value(4));
      // "01" at this index is the end mark of an entry without keywords, not a keyword.
      if (parts.value(5) != u"01") l.detect = parts.value(5);
    }
    ++k;
    // The ninth selected entry raises k to 9, shows the message and sets k back to 8, so a tenth
    // does the same and nombre never passes eight.
    if (k > kLignes) {
      AfficherMessage(kTexteLimite, 0);
      k = kLignes;
    }
  }
  r.nombre = k;
  return r;
}

QString Texte(const Lignes& lignes) {
  QString texte;
  // Empty rows are written too, as ";;;;;|", so the text holds eight entries whatever is filled.
  // The keywords are copied first because replace changes the string it is called on.
  for (const Ligne& l : lignes)
    texte += l.libelle + u';' + l.poids + u';' + l.reussite + u';' + l.jplus + u';' + l.auteur + u';' +
             QString(l.detect).replace(u';', u',') + u'|';
  return texte;
}

QString Verifier(const Lignes& lignes) {
  for (const Ligne& l : lignes) {
    // The keywords are tested apart: Texte turns their ";" into ",", so only "|" would break the
    // entry.
    for (const QString* champ : {&l.libelle, &l.poids, &l.reussite, &l.jplus, &l.auteur})
      if (champ->contains(u';') || champ->contains(u'|')) return kTexteSeparateurs;
    if (l.detect.contains(u'|')) return kTexteSeparateurs;
  }
  return QString();
}

bool Appliquer(const Lignes& lignes) {
  const QString refus = Verifier(lignes);
  if (!refus.isEmpty()) {
    AfficherMessage(refus, 0);
    return false;
  }
  // Reached only once every row has passed Verifier, since a stray separator would shift the
  // fields at the next reading. The text must be in place before the settings are saved.
  Principale::Public.DefinirTexte(EtapesVente::kCle, Texte(lignes));
  if (!EnregistrerParametres()) return false;
  AfficherMessage(kTexteEnregistre, 0);
  return true;
}

}  // namespace EditeurEtapes
