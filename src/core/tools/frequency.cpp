/*
 * Counts an article's characters against three fixed lists of common characters and ranks them by
 * frequency. FrequencyCounter takes the article in pieces. add holds back a high surrogate that
 * ends a piece so it can pair with the next piece. count looks each character up in a table built
 * from the lists and feeds the CharacterTally. coverage and sorted turn the totals into the two
 * reports without changing the counter, while frequencySource and characterTally filter or tally a
 * text directly.
 */
#include "frequency.h"

#include <QVector>

#include "race/article.h"
#include "race/characters.h"
#include "views/tallyreport.h"

namespace lingbo
{

namespace
{

// clang-format off
const char16_t kFirst500[] =
    u"的一是了不在有个人这上中大为来我到出要以时和地们得可下对生也子就过能他会多发说而于自之用年行家方后作"
    u"成开面事好小心前所道法如进着同经分定都然与本还其当起动已两点从问里主实天高去现长此三将无国全文理明日"
    u"些看只公等十意正外想间把情者没重相那向知因样学应又手但信关使种见力名二处门并口么先位头回话很再由身入"
    u"内第平被给次别几月真立新通少机打水果最部何安接报声才体今合性西你放表目加常做己老四件解路更走比总金管"
    u"光工结提任东原便美及教难世至气神山数利书代直色场变记张必受交非服化求风度太万各算边王什快许连五活思该"
    u"步海指物则女或完马强言条特命感清带认保望转传儿制干计民白住字它义车像反象题却流且即深近形取往系量论告"
    u"息让决未花收满每华业南觉电空眼听远师元请容她军士百办语期北林识半夫客战院城候单音台死视领失司亲始极双"
    u"令改功程爱德复切随李员离轻观青足落叫根怎持精送众影八首包准兴红达早尽故房引火站似找备调断设格消拉照布"
    u"友整术石展紧据终周式举飞片虽易运笑云建谈界务写钱商乐推注越千微若约英集示呢待坐议乎留称品志黑存六造低"
    u"江念产刻节尔吃势依图共曾响底装具喜严九况跟罗须显热病证刚治绝群市阳确究久除闻答段官政类黄武七支费父统";

const char16_t kMiddle500[] =
    u"府查般斯倒突号树拿克初广奇愿欢希母香破谁致线急古既句京甚仍晚争游龙余护另器细木权星哪苦孩试朝阿队居害"
    u"独讲错局男差参社换选止际假汉够诉资密案史较环投静宝专修室区料帮衣竟模脸善兵考规联团冷玉施派纪采历顾春"
    u"责夜画惊银负续吗简章左块索酒值态按陈河巴冲阵境助角户乱呼灵脚继楼景怕停铁异谢否伤兰置医良承福科属围需"
    u"退基右速适药怀击买素背岁土忙充排价质遇端列印贵疑露哥杀标招血礼弟亮齐穿脑委州某顺省讨尚维板散项状追笔"
    u"副层沙养读习永草胡济执察归富座雨堂威忽苏船罪敢妇村著食导免温莫掌激慢托胜险寻守波雷沉秀职验靠楚略族藏"
    u"丽渐刘仅肯担扬盘唐钟级毛营坚松皮供店饭范哈赶吧雪斗效临农味恶烟园烈配杂短卫跳孙曲封抓移顿律卖艺旧朋救"
    u"防脱翻划迎痛校窗宣乡杨叶警限湖软掉财词压挥超屋秋跑忘馆暗班党宗坏技困登姐预耳席梦朱组旁份禁套亚益探康"
    u"增诗戏伯晓含劳恩顶君庄谓付田毕纸研虚怪宁替犯灯优您姓例丝盖误架幸隐股毒娘占智佛床米凡介征彩演射祖欲束"
    u"获舞圣伙梅普借私源镇睡缓升纳织歌宫概野醒夏互积街牌休摇洋败监骨批兄刀网率庭熟创访硬仁菜丁绿牛避阴拍雄"
    u"秘缺卷姑尼油恐玩释遍握球降虑荣策肉妈迷检伸欧攻练育危厅啊睛摆茶勇判材抱亦妻吸喝趣嘴逐操午吉浪轮默毫冰";

const char16_t kLast500[] =
    u"珠鼓阶孔徐固偏陆诸遗爷述帝闭补编巨透弄尤鲁拥录吴墙货弱敌挑宽迹抽忍折输稳皇桌献蒙纷麻洗评挂童尊舍唯博"
    u"剧乃混弹附迟敬杯鱼控塞剑厚佳测训牙洞淡盛县芳雅革款横累择乘刺载猛逃构赵杜庆途奔虎巧抗针徒圆闪谷绍聚额"
    u"健诚鲜泪闲均序震仿缘戴婚篇亡奶忠烦赛闹协杰残懂丹柳妹映桥叹愈旅授享暴偷蓝氏寒宜弃丰延辈抢颜赞典冒眉烧"
    u"厂唱径库川辞伴怒型纯贝票隔穷拜审伦悲柔启减页纵扫伟迫振瑞丈梁洲枪央触予孤缩洛损促番罢宋奋销幕犹锁珍抬"
    u"陪妙摸峰劲镜沈夺昨哭讯貌谋泰侧贫扶阻贴申岸彼赏版抵泽插迅凭伊潮咱仙符宇肩尝递燕洁拒郎凝净遭仪薄卡末勒"
    u"乌森诺呀壮忧沿惯丢季企壁惜婆袋朗零辛忆努舒枝凤灭韩胆灰旦孟陷俗绕疾瞧洪甲帐糊泛皆碰吹码奉箱倾胸堆狂仲"
    u"圈冬餐厉腿尖括佩鬼欣垂跃港骗融撞塔紫荡敏郑赖滑允鸟课暂瓦祥染滚浮粗刑辆狗扑稍秦扎魂岛腾臣琴悉络摩措域"
    u"冠竹殊豪呆萨旋喊寄悄倍祝剩督旗返召彻宾甘吐乔腰拔幅违详臂尺饮颗涉逼竞培惠亏叔伏唤鸡邻池怨奥侯骑漫拖俊"
    u"尾恨贯凌兼询碎晨罚铺浓伍宿泉井繁粉绪筑恢匹尘辉魔仰董描距盗渡勤劝莲坦搭挺踪幽截荒恰慧邦颇焦醉废掩签丧"
    u"灾鼻侵陶肃裁俱磨析奖匆瓶泥拾凉麦钢涌潜隆津搞蛋奈扰耐傅锦播墨偶捕惑飘屈鸣挤毁斜啦污赤慰饰锋覆汤寿跨羊";
// clang-format on

const char16_t *const kLists[3] = {kFirst500, kMiddle500, kLast500};

QString ratio(qint32 x, qint32 total)
{
    // Only the Chinese-only report of an article without Chinese can have no total.
    return total == 0 ? QStringLiteral("0.00%") : shareText(x, total);
}

} // namespace

QString commonCharacters(int part)
{
    // Any part outside 0 to 2 gives an empty string.
    if (part < 0 || part > 2)
        return QString();
    // Each list is a null-terminated UTF-16 literal, so fromUtf16 reads it up to the terminator.
    return QString::fromUtf16(kLists[part]);
}

QString coverageReport(const QString &raceArticle, bool hanziOnly)
{
    FrequencyCounter counter(hanziOnly);
    counter.add(raceArticle);
    return counter.coverage();
}

FrequencyCounter::FrequencyCounter(bool hanziOnly) : m_hanziOnly(hanziOnly) {}

void FrequencyCounter::add(QStringView piece)
{
    // An empty piece returns before m_high is touched, so a held high surrogate keeps waiting for
    // the next non-empty piece.
    if (piece.isEmpty())
        return;
    if (!m_high.isNull()) {
        const QChar pair[2] = {m_high, piece.front()};
        m_high = QChar();
        // A character cut between the pieces, or a lone half followed by anything.
        const int joined = piece.front().isLowSurrogate() ? 2 : 1;
        count(QStringView(pair, joined));
        // When a low half follows, joined is 2: the pair is counted as one character and mid(1)
        // drops the low half. Otherwise joined is 1, the high half is counted alone, and mid(0)
        // keeps the whole piece.
        piece = piece.mid(joined - 1);
    }
    // A piece that ends in a high surrogate holds it back; the rest is counted now.
    if (!piece.isEmpty() && piece.back().isHighSurrogate()) {
        m_high = piece.back();
        piece.chop(1);
    }
    count(piece);
}

void FrequencyCounter::count(QStringView text)
{
    // Which list each character belongs to, then one pass over the text.
    static const QVector<quint8> listOf = [] {
        // Each UTF-16 unit maps to 0 when it is in no list, or to its list number plus 1, so
        // m_inList[1] to [3] count the three lists and m_inList[0] counts the rest. The static
        // table is built on the first call only.
        QVector<quint8> l(65536, 0);
        for (int part = 0; part < 3; ++part) {
            for (const char16_t *p = kLists[part]; *p; ++p)
                l[*p] = quint8(part + 1);
        }
        return l;
    }();
    const HanziSet &hanzi = hanziSet();
    // m_units counts UTF-16 units, a surrogate pair adding 2, while m_total counts characters.
    m_units += text.size();
    // A character beyond the BMP is in no list and no Chinese set, and counts once.
    forEachCharacter(text, [&](QStringView c) {
        const bool single = c.size() == 1;
        // The list counts take every character whatever hanziOnly says; only the total and the
        // tally are filtered.
        ++m_inList[single ? listOf.at(c[0].unicode()) : 0];
        // With hanziOnly, a character enters the total and the tally only when it is a single unit
        // found in hanziSet.
        if (!m_hanziOnly || (single && hanzi.contains(c[0]))) {
            ++m_total;
            m_tally.add(c);
        }
    });
}

QString FrequencyCounter::coverage() const
{
    // A lone high surrogate left at the end counts as a character of its own.
    FrequencyCounter all = *this;
    // Working on the copy lets a const report flush the held high surrogate without changing the
    // counter, so more pieces can still be added after a report.
    if (!all.m_high.isNull()) {
        const QChar high = all.m_high;
        all.m_high = QChar();
        all.count(QStringView(&high, 1));
    }
    const qint32 total = qint32(all.m_total);
    const qint32 f = qint32(all.m_inList[1]), m = qint32(all.m_inList[2]),
                 l = qint32(all.m_inList[3]);
    // The last line reports the total minus the three list counts.
    const qint32 common = f + m + l;
    const QString n = QString::number(total);
    const QStringList lines = {
        (m_hanziOnly ? QStringLiteral("汉字总数：") : QStringLiteral("总字数：")) + n +
            QStringLiteral("\t\t比率：100%"),
        QStringLiteral("常用单字前五百：%1\t比率：%2").arg(f).arg(ratio(f, total)),
        QStringLiteral("常用单字中五百：%1\t比率：%2").arg(m).arg(ratio(m, total)),
        QStringLiteral("常用单字后五百：%1\t比率：%2").arg(l).arg(ratio(l, total)),
        QStringLiteral("常用单字前1500：%1\t比率：%2").arg(common).arg(ratio(common, total)),
        QStringLiteral("其余字符：%1\t\t比率：%2")
            .arg(total - common)
            .arg(ratio(total - common, total)),
    };
    return lines.join(QLatin1Char('\n'));
}

QString FrequencyCounter::sorted() const
{
    // The tally is copied so that the pending high surrogate is added to this report only, and the
    // counter can still take more pieces.
    CharacterTally tally = m_tally;
    // A lone high surrogate left at the end is a character of its own, never a hanzi.
    if (!m_high.isNull() && !m_hanziOnly)
        tally.add(QStringView(&m_high, 1));
    // Every distinct character once, so each line of the ranked report is already unique.
    return rankedTallyReport(tally.list());
}

QString frequencySource(const QString &raceArticle, bool hanziOnly)
{
    // Without hanziOnly the article is returned unchanged.
    if (!hanziOnly)
        return raceArticle;
    const HanziSet &hanzi = hanziSet();
    QString out;
    out.reserve(raceArticle.size());
    // The filter tests each UTF-16 unit, so the two halves of a surrogate pair are tested one by
    // one.
    for (const QChar c : raceArticle) {
        if (hanzi.contains(c))
            out += c;
    }
    return out;
}

TallyList characterTally(const QString &source)
{
    // A fresh tally over the whole text, separate from any FrequencyCounter.
    CharacterTally tally;
    tally.add(source);
    return tally.list();
}

QString frequencySortText(const QString &raceArticle, bool hanziOnly)
{
    FrequencyCounter counter(hanziOnly);
    counter.add(raceArticle);
    return counter.sorted();
}

} // namespace lingbo
