-- Question bank of the sample paper, admission ticket 4112999999010001.

-- Multiple-choice rule of the paper: 2 (proportional). Rules 1 and 3 are listed in EXPECTED.md.
INSERT INTO tbl_paper (I_MoreChoiceScore) VALUES (2);

INSERT INTO tbl_Title (I_QuestionNo, I_TypeID, I_Distin, M_Title, m_analysis, C_Media) VALUES
    (1,  1,  1, '计算机中数据的最小单位是____。', '位(bit)是最小的数据单位。', NULL),
    (2,  1,  1, '下列设备中属于输入设备的是____。', '键盘是输入设备。', NULL),
    (3,  1,  1, '一个字节由____个二进制位组成。', '一个字节有8位。', NULL),
    (4,  11, 1, '下列属于操作系统的是____。', 'Linux 与 Windows 都是操作系统。', NULL),
    (5,  11, 1, '下列属于存储设备的是____。', '硬盘与光盘都能存储数据。', NULL),
    (6,  11, 1, '下列属于网络协议的是____。', 'TCP、IP、HTTP 都是协议。', NULL),
    (7,  11, 1, '下列属于高级语言的是____。', 'C、Java、Python 都是高级语言。', NULL),
    (8,  11, 1, '下列属于办公软件的是____。', '文字处理与电子表格软件。', NULL),
    (9,  27, 1, '内存中的数据断电后会丢失。', '内存是易失性存储器。', NULL),
    (10, 27, 1, '硬盘属于输出设备。', '硬盘是存储设备。', NULL),
    (11, 26, 1, '中国的首都是____，最大的城市是____。', NULL, NULL),
    (12, 26, 1, '中国的首都是____，最大的城市是____。', NULL, NULL),
    (13, 26, 1, '写出单词 Ab C。', '大小写与空格都不计。', NULL),
    (14, 26, 1, '写出单词 Ab。', '区分大小写。', NULL),
    (15, 26, 1, '写出单词 Ab C（不计空格）。', '区分大小写，不计空格。', NULL),
    (16, 26, 1, '写出单词 Ab C（不计大小写）。', '不计大小写，空格要对。', NULL),
    (17, 26, 1, '写出 x@y 与 z#w\v。', '转义的 @、# 与 \ 按原字符比较。', NULL),
    (18, 26, 1, '首都是____；论述其地位：____。', '第二空由教师评分。', NULL),
    (19, 28, 1, '依次写出天干的前三个：____、____、____。', '甲、乙、丙。', NULL),
    (20, 2,  2, '英文打字：录入 testen.dat 中的文字。', NULL, NULL),
    (21, 3,  2, '中文打字：录入 testcn.dat 中的文字。', NULL, NULL),
    (22, 12, 2, '打字：录入指定的文字。', NULL, NULL),
    (23, 4,  2, '在考生文件夹下建立文件夹 A\B 与 KS，删除 OLD.TXT，把 DOC1.TXT 复制到 A 中。', NULL, 'win01'),
    (24, 5,  2, '把 WD1.DOC 的正文设为宋体；在 EX1.XLS 中对 A1:A3 求和。', NULL, 'office01');

-- Options of the choice questions; question 7's options are stored out of order (C, A, B).
INSERT INTO tbl_ChoiceVice (I_QuestionNo, C_ChoiceAnswer, M_AnswerCont) VALUES
    (1, 'A', '字节'), (1, 'B', '位'), (1, 'C', '字'), (1, 'D', '双字'),
    (2, 'A', '显示器'), (2, 'B', '打印机'), (2, 'C', '键盘'), (2, 'D', '音箱'),
    (3, 'A', '2'), (3, 'B', '4'), (3, 'C', '16'), (3, 'D', '8'),
    (4, 'A', 'Linux'), (4, 'B', 'Word'), (4, 'C', 'Windows'), (4, 'D', 'Excel'),
    (5, 'A', '硬盘'), (5, 'B', '鼠标'), (5, 'C', '光盘'), (5, 'D', '键盘'),
    (6, 'A', 'TCP'), (6, 'B', 'IP'), (6, 'C', 'HTTP'), (6, 'D', 'DOC'),
    (7, 'C', 'Python'), (7, 'A', 'C'), (7, 'B', 'Java'),
    (8, 'A', '文字处理软件'), (8, 'B', '杀毒软件'), (8, 'C', '电子表格软件'), (8, 'D', '编译器');

-- Rich text as the question bank stores it: the titles of questions 1, 4, 11, 12 and 23 and the
-- options of question 4 are RTF with Chinese text written as GBK bytes ("\'hh") or as "\uN",
-- bold, italic, underline and colours. The texts say the same as the plain rows above.
UPDATE tbl_Title SET M_Title = CASE I_QuestionNo
    WHEN 1 THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 \''bc\''c6\''cb\''e3\''bb\''fa\''d6\''d0\''ca\''fd\''be\''dd\''b5\''c4{\b\cf1 \''d7\''ee\''d0\''a1\''b5\''a5\''ce\''bb}\''ca\''c7____\''a1\''a3}'
    WHEN 4 THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 \u19979?\u21015?\u23646?\u20110?{\b\f1 \u25805?\u20316?\u31995?\u32479?}\u30340?\u26159?____\u12290?\par{\i\cf3\fs20 \u65288?\u22810?\u36873?\u39064?\u65292?\u36873?\u20840?\u24471?\u28385?\u20998?\u65289?}}'
    WHEN 11 THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 \''d6\''d0\''b9\''fa\''b5\''c4{\b\cf2 \''ca\''d7\''b6\''bc}\''ca\''c7____\''a3\''ac{\b\cf1 \''d7\''ee\''b4\''f3\''b5\''c4\''b3\''c7\''ca\''d0}\''ca\''c7____\''a1\''a3}'
    WHEN 12 THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 \''d6\''d0\''b9\''fa\''b5\''c4{\b\cf2 \''ca\''d7\''b6\''bc}\''ca\''c7____\''a3\''ac{\b\cf1 \''d7\''ee\''b4\''f3\''b5\''c4\''b3\''c7\''ca\''d0}\''ca\''c7____\''a1\''a3}'
    WHEN 23 THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 \''d4\''da\''bf\''bc\''c9\''fa\''ce\''c4\''bc\''fe\''bc\''d0\''cf\''c2\''bd\''a8\''c1\''a2\''ce\''c4\''bc\''fe\''bc\''d0 {\b A\\B} \''d3\''eb {\b KS}\''a3\''ac\''c9\''be\''b3\''fd {\cf1\ul OLD.TXT}\''a3\''ac\''b0\''d1 {\b DOC1.TXT} \''b8\''b4\''d6\''c6\''b5\''bd A \''d6\''d0\''a1\''a3\par{\i\cf3\fs20 \''a3\''a8\''b9\''b2 4 \''cf\''ee\''a3\''ac\''c2\''fa\''b7\''d6 10 \''b7\''d6\''a3\''a9}}'
    END
WHERE I_QuestionNo IN (1, 4, 11, 12, 23);
UPDATE tbl_ChoiceVice SET M_AnswerCont = CASE C_ChoiceAnswer
    WHEN 'A' THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 {\b Linux}\u65288?{\i \u24320?\u28304?\u30340?\u25805?\u20316?\u31995?\u32479?}\u65289?}'
    WHEN 'B' THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 Word\''a3\''a8{\ul \''ce\''c4\''d7\''d6\''b4\''a6\''c0\''ed\''c8\''ed\''bc\''fe}\''a3\''a9}'
    WHEN 'C' THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 {\b Windows}\''a3\''a8{\i \''ce\''a2\''c8\''ed\''b5\''c4\''b2\''d9\''d7\''f7\''cf\''b5\''cd\''b3}\''a3\''a9}'
    WHEN 'D' THEN '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}{\f1\fnil\fcharset134 \''ba\''da\''cc\''e5;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue192;\red0\green128\blue0;}\uc1\pard\lang2052\f0\fs24 Excel\u65288?{\b\i \u30005?\u23376?\u34920?\u26684?\u36719?\u20214?}\u65289?}'
    END
WHERE I_QuestionNo = 4;
