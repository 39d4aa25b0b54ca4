/*
 * Carries events between the local base and Google as text: place, duration, attendees, privacy
 * and unusual titles travel as labelled lines of the event text. For a Google event, TexteGoogle
 * builds the text first; SocieteGoogle searches that text for a company when the event's own name
 * and title give none, and AvecLigneTitre takes both results. TexteMisAJour merges a Google text
 * into a stored detail. EvenementGoogle goes the other way, reading the labelled lines back and
 * taking them out of the description. Look-ups see only the companies added so far.
 */
#include "sync/CorrespondanceGoogle.h"

#include "core/ServicesDossiers.h"

#include <QStringList>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");
// Stands for an event without an end: TexteGoogle writes no duration when Fin equals it.
QDateTime DateVide() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0)); }

void AjouterLigne(QString& texte, const QString& ligne) {
  if (texte.isEmpty())
    texte = ligne;
  else
    texte += kFinLigne + ligne;
}

// The line holds the label (without its first letter) with that letter just
// before its first occurrence: "itre:" preceded by "T".
bool PorteEtiquette(const QString& ligne, QStringView suite, QChar initiale) {
  // Position 0 leaves no room for the initial. Only the first occurrence counts: in "Sous-titre:
  // Titre: x" it follows a small "t", so the line is refused.
  const qsizetype position = ligne.indexOf(suite);
  return position > 0 && ligne.at(position - 1) == initiale;
}

// Takes out every occurrence but leaves the line breaks around it; EvenementGoogle closes those
// gaps afterwards.
void Retirer(QString& texte, const QString& ligne) {
  if (!ligne.isEmpty()) texte.remove(ligne);
}

struct TypeEnvoye {
  const char16_t* libelle;
  const char* couleur;
};
// A type absent from here is not sent: EvenementGoogle returns nullopt for it.
constexpr TypeEnvoye kTypesEnvoyes[] = {
    {u"Contact téléphonique", "9"}, {u"Congés", "5"},      {u"Rendez-vous / Entretien", "10"},
    {u"Réunion", "10"},             {u"Formation", "10"},
};

}  // namespace

void SocietesGoogle::Ajouter(qint64 num, const QString& raisonSociale) {
  m_parNum.insert(num, raisonSociale);
  m_indexNoms = false;
}

std::optional<qint64> SocietesGoogle::ParNom(const QString& raisonSociale) const {
  if (!m_indexNoms) {
    m_parNom.clear();
    m_parNom.reserve(m_parNum.size());
    // The first company of a name wins, as the first row a look-up finds.
    for (auto i = m_parNum.cbegin(); i != m_parNum.cend(); ++i) {
      const QString cle = i.value().toLower();
      const auto deja = m_parNom.constFind(cle);
      // The hash has no fixed order, so the smallest number decides: with 7 "ACME" and 3 "Acme",
      // the key "acme" gives 3.
      if (deja == m_parNom.cend() || i.key() < *deja) m_parNom.insert(cle, i.key());
    }
    m_indexNoms = true;
  }
  const auto trouve = m_parNom.constFind(raisonSociale.toLower());
  if (trouve == m_parNom.cend()) return std::nullopt;
  return *trouve;
}

std::optional<QString> SocietesGoogle::ParNum(qint64 num) const {
  const auto trouve = m_parNum.constFind(num);
  if (trouve == m_parNum.cend()) return std::nullopt;
  return *trouve;
}

namespace CorrespondanceGoogle {

QString TexteGoogle(const GCalEvent& g) {
  QString texte = g.Description;
  if (!g.Lieu.isEmpty() && !texte.contains(QStringLiteral("Lieu: "))) AjouterLigne(texte, QStringLiteral("Lieu: ") + g.Lieu);
  if (g.Fin != DateVide() && g.Fin > g.Debut) {
    const qint64 duree = g.Debut.secsTo(g.Fin) / 60;
    const std::optional<int> lue = DureeEvenement(texte);
    // From 10:00 to 11:30, 5400 s give 90; no line is added if the text already reads as 90
    // minutes.
    if (duree > 0 && (!lue || *lue != duree))
      AjouterLigne(texte, QStringLiteral("Durée: pendant ") + QString::number(duree) + QStringLiteral(" mn"));
  }
  if (!g.NomsParticipants.isEmpty())
    AjouterLigne(texte, QStringLiteral("Participants: ") + g.NomsParticipants.join(QStringLiteral(", ")));
  if (g.Visibilite == u"private") AjouterLigne(texte, QStringLiteral("Evènement privé"));
  return texte;
}

qint64 SocieteGoogle(const GCalEvent& g, const QString& texteGoogle, const SocietesGoogle& societes) {
  qint64 num = -1;
  if (!g.RaisonSociale.isEmpty()) num = societes.ParNom(g.RaisonSociale).value_or(-1);
  // Longest first, so the name is cut without its blank: "Acme : Réunion" gives "Acme", where ":"
  // alone would look up "Acme ".
  for (const QString& separateur : {QStringLiteral(" : "), QStringLiteral(": "), QStringLiteral(" :"), QStringLiteral(":")}) {
    if (num >= 0 || g.Titre.isEmpty()) break;
    const qsizetype position = g.Titre.indexOf(separateur);
    if (position >= 0) num = societes.ParNom(g.Titre.left(position)).value_or(-1);
  }
  if (num < 0) {
    const int trouve = SocieteDansTexte(NettoyerDetailEvenement(texteGoogle));
    num = trouve > 0 ? trouve : -1;
  }
  return num;
}

QString AvecLigneTitre(const QString& texteGoogle, const GCalEvent& g, qint64 numSoc, bool lie,
                       const SocietesGoogle& societes) {
  if (g.Titre.isEmpty()) return texteGoogle;
  const QString type = TypeDEvenement(g.Description);
  const std::optional<QString> societe = (lie || numSoc > 0) ? societes.ParNum(numSoc) : std::nullopt;
  bool ajouter = true;
  // With company "Acme" and type "Réunion", the titles "Réunion" and "Acme : Réunion" add nothing,
  // since EvenementGoogle makes them itself. With neither company nor link the title line is
  // always added.
  if (societe)
    ajouter = g.Titre != type && g.Titre != *societe + QStringLiteral(" : ") + type;
  else if (lie)
    ajouter = g.Titre != type;
  if (!ajouter) return texteGoogle;
  QString texte = texteGoogle;
  AjouterLigne(texte, QStringLiteral("Titre: ") + g.Titre);
  return texte;
}

std::optional<GCalEvent> EvenementGoogle(const EvenementLocal& r, const SocietesGoogle& societes) {
  GCalEvent g;
  g.Clear();
  g.Description = NettoyerDetailEvenement(r.detail);
  if (r.numSoc > 0) g.RaisonSociale = societes.ParNum(r.numSoc).value_or(QString());
  const QString type = TypeDEvenement(r.detail);
  for (const QString& ligne : r.detail.split(kFinLigne)) {
    if (ligne.isEmpty()) continue;
    if (PorteEtiquette(ligne, u"itre:", u'T')) {
      // Skips the six characters of "Titre:" and one blank. A later title line overwrites an
      // earlier one, and also the default set below.
      g.Titre = ligne.mid(ligne.indexOf(QStringLiteral("Titre:")) + 7);
      Retirer(g.Description, ligne);
    }
    if (g.Titre.isEmpty())
      g.Titre = g.RaisonSociale.isEmpty() ? type : g.RaisonSociale + QStringLiteral(" : ") + type;
    if (PorteEtiquette(ligne, u"ieu: ", u'L')) {
      g.Lieu = ligne.mid(ligne.indexOf(QStringLiteral("Lieu: ")) + 6);
      Retirer(g.Description, ligne);
    }
    if (PorteEtiquette(ligne, u"articipants: ", u'P')) Retirer(g.Description, ligne);
    if (PorteEtiquette(ligne, u"urée: ", u'D')) Retirer(g.Description, ligne);
    if (PorteEtiquette(ligne, u"vènement privé", u'E')) {
      g.Visibilite = QStringLiteral("private");
      Retirer(g.Description, ligne);
    }
  }
  // Walks a split copy, so the description may change meanwhile; planning lines move to the end.
  for (const QString& ligne : g.Description.split(kFinLigne)) {
    if (ligne.contains(QStringLiteral("lanification modifiée par "))) {
      Retirer(g.Description, ligne);
      g.Description += kFinLigne + ligne;
    } else if (ligne.contains(QStringLiteral("vous avez écrit :"))) {
      Retirer(g.Description, ligne);
    }
  }
  // Closes the gaps left by removed lines: five breaks in a row become three, then two, then one.
  g.Description.replace(QStringLiteral("\r\n\r\n\r\n"), kFinLigne);
  g.Description.replace(QStringLiteral("\r\n\r\n"), kFinLigne);
  g.Description.replace(QStringLiteral("\r\n\r\n"), kFinLigne);
  g.Description = g.Description.trimmed();
  g.Titre = g.Titre.trimmed();

  const TypeEnvoye* envoye = nullptr;
  for (const TypeEnvoye& t : kTypesEnvoyes) {
    if (type == QStringView(t.libelle)) envoye = &t;
  }
  if (!envoye) return std::nullopt;
  if (type == u"Contact téléphonique" && r.detail.contains(QStringLiteral("initialisation)"))) return std::nullopt;
  g.IdCouleur = QLatin1String(envoye->couleur);
  g.Debut = r.date;
  // Without a duration the end equals the start, which TexteGoogle reads back as no duration.
  g.Fin = r.date.addSecs(qint64(DureeEvenement(r.detail).value_or(0)) * 60);
  g.DateCreation = r.creation;
  g.DateMaj = r.dtMaj;
  return g;
}

QString TexteMisAJour(const QString& detail, const QString& texteGoogle) {
  const QString nettoye = NettoyerDetailEvenement(detail);
  if (texteGoogle == nettoye) return detail;
  // An empty cleaned text is found in any detail, so it must not drive the replacement.
  if (!nettoye.isEmpty() && detail.contains(nettoye)) {
    QString texte = detail;
    texte.replace(nettoye, texteGoogle);
    return texte;
  }
  // A multi-line text: its cleaned single line is not inside it. The part
  // before the markers the program adds is the user's text.
  qsizetype fin = detail.size();
  for (const QString& marque : {QStringLiteral("[Origine:"), QStringLiteral("(OTL")}) {
    const qsizetype position = detail.indexOf(marque);
    if (position >= 0) fin = std::min(fin, position);
  }
  QString reste = detail.mid(fin);
  // The cut at the marker also took the line break before it, so the kept part gets a new one.
  if (!reste.isEmpty() && !reste.startsWith(kFinLigne)) reste.prepend(kFinLigne);
  return fin < detail.size() ? texteGoogle + reste : texteGoogle;
}

}  // namespace CorrespondanceGoogle
