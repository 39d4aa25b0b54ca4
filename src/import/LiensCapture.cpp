/*
 * Sorts the stored links into company and contact lists according to what the card can fill, then
 * builds the address of a chosen line. Charger packs title and pattern into one line of text,
 * AdresseDeLigne takes the pattern back out, and AdresseSociete or AdresseContact replaces its
 * placeholders. The line alone carries the link between the two steps, so Charger and
 * AdresseDeLigne must keep agreeing on kSeparation.
 */
#include "import/LiensCapture.h"

#include "core/Base.h"
#include "core/ContexteEcrans.h"
#include "core/TraitementChaines.h"

#include <QUrl>

namespace LiensCapture {

namespace {

// A value as it goes into an address: percent-encoded, blanks as "+";
// garder lists the characters left as they are.
QString Encode(const QString& valeur, const QByteArray& garder = {}) {
  // A "+" or "%" in the value is itself encoded (%2B, %25), so a "%20" found here comes from a
  // blank.
  return QString::fromLatin1(QUrl::toPercentEncoding(valeur, garder)).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

QString NormaliseMinuscules(const QString& texte) { return TraitementChaines::NormaliserTexte(texte).toLower(); }

// The placeholders both kinds of link fill.
QString RemplacerNoms(QString adresse, const Carte& carte) {
  // An encoded value holds no "#", so it cannot bring in a placeholder for the replacements that
  // follow.
  adresse.replace(QStringLiteral("#nom#"), Encode(NormaliseMinuscules(carte.nomContact)));
  adresse.replace(QStringLiteral("#raisonsociale#"), Encode(NormaliseMinuscules(carte.raisonSociale)));
  adresse.remove(QStringLiteral("#prenom#"));
  return adresse;
}

// One placeholder with a value is enough, even if others stay empty; #ville# alone does not
// qualify a link.
bool EstLienSociete(const QString& adresse, const Carte& carte) {
  const QString l = adresse.toLower();
  return (l.contains(u"#ip#") && !carte.ip.isEmpty()) || (l.contains(u"#rue#") && !carte.adresse1.isEmpty()) ||
         (l.contains(u"#cp#") && !carte.cp.isEmpty()) || (l.contains(u"#domaine#") && !carte.siteWeb.isEmpty()) ||
         (l.contains(u"#siteweb#") && !carte.siteWeb.isEmpty()) ||
         (l.contains(u"#raisonsociale#") && !carte.raisonSociale.isEmpty());
}

}  // namespace

Carte Carte::DeLaFiche() {
  const SocieteAffichee& fiche = Contexte::Societe();
  return {fiche.Texte(QStringLiteral("RaisonSociale")), fiche.Texte(QStringLiteral("NomContact")),
          fiche.Texte(QStringLiteral("IP")),            fiche.Texte(QStringLiteral("Adresse1")),
          fiche.Texte(QStringLiteral("CP")),            fiche.Texte(QStringLiteral("Ville")),
          fiche.Texte(QStringLiteral("SiteWeb"))};
}

QList<Lien> LireLiens(Base& base) {
  QList<Lien> liens;
  Enregistrements e = base.OuvrirEnregistrements(QStringLiteral("SELECT TitreLien, Lien FROM Liens"));
  for (; !e.EstFin(); e.Suivant()) liens.append({e.Texte(0), e.Texte(1)});
  return liens;
}

Listes Charger(const QList<Lien>& liens, const Carte& carte) {
  Listes listes;
  if (carte.raisonSociale.isEmpty()) return listes;
  // The first word needs two characters or more: "Al Roy" passes, "M Roy" and "Dupont" do not.
  const bool nomEtPrenom = carte.nomContact.trimmed().indexOf(u' ') >= 2;
  for (const Lien& lien : liens) {
    const QString ligne = lien.titre + QString(kSeparation, u' ') + lien.adresse;
    if (!lien.adresse.contains(QStringLiteral("#nom#"))) {
      if (EstLienSociete(lien.adresse, carte)) listes.societe << ligne;
    } else if (nomEtPrenom) {
      listes.contact << ligne;
    }
  }
  return listes;
}

// With a title of 10 characters the blanks fill indexes 10 to 59; the cut at index 49 falls among
// them and trimming leaves the pattern.
QString AdresseDeLigne(const QString& ligne) { return ligne.mid(kSeparation - 1).trimmed(); }

QString SiteSansSchema(const QString& site) {
  QString s = site.trimmed();
  for (const QString& schema : {QStringLiteral("https://"), QStringLiteral("http://")})
    if (s.startsWith(schema, Qt::CaseInsensitive)) s = s.mid(schema.size());
  return s;
}

QString Domaine(const QString& site) {
  QString hote = SiteSansSchema(site);
  // Without a "/", indexOf gives -1 and left(-1) keeps the whole text.
  hote = hote.left(hote.indexOf(u'/'));
  if (hote.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) hote = hote.mid(4);
  return hote;
}

QString AdresseSociete(const QString& ligne, const Carte& carte) {
  QString adresse = RemplacerNoms(AdresseDeLigne(ligne), carte);
  adresse.replace(QStringLiteral("#domaine#"), Encode(Domaine(carte.siteWeb)));
  adresse.replace(QStringLiteral("#IP#"), Encode(carte.ip, "."));
  adresse.replace(QStringLiteral("#siteweb#"), Encode(SiteSansSchema(carte.siteWeb), "/.:"));
  adresse.replace(QStringLiteral("#rue#"), Encode(NormaliseMinuscules(carte.adresse1)));
  adresse.replace(QStringLiteral("#cp#"), Encode(carte.cp));
  adresse.replace(QStringLiteral("#ville#"), Encode(NormaliseMinuscules(carte.ville)));
  return adresse.trimmed().replace(u' ', u'+');
}

QString AdresseContact(const QString& ligne, const Carte& carte) {
  QString adresse = RemplacerNoms(AdresseDeLigne(ligne), carte);
  // Going through blanks lets trimmed() drop a "+" left at either end, as when a removed #prenom#
  // leaves "jean+dupont+" at the end; a "+" from a value is %2B by now and stays.
  return adresse.replace(u'+', u' ').trimmed().replace(u' ', u'+');
}

}  // namespace LiensCapture
